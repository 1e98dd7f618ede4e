#pragma once
// Puts a car that has left the world back on the road. It follows the car from waypoint to
// waypoint (a waypoint counts as passed once the car is beyond the line across the road
// through it); a car that falls below `floorHeight`, or strays farther than
// `maxDistanceFromPath` from the chain of waypoints (that is, beyond the barriers), is set
// down at the last waypoint it passed, at rest, facing the way the waypoint faces.
//
// While the registry's recorder plays a run back, the replay moves the car (it starts by setting
// it at the first recorded pose): the car is never put back then, and the last waypoint passed
// is found again from where the car stands, so the end of the replay finds it up to date.
//
// It sits in the level rather than on the car so it works with any car the level activates,
// and it needs only the waypoints, not the track they came from.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class Vexa_CarControllerV3;

class TrackRespawn : public engine::Behaviour {
public:
    // The waypoints in driving order, each turned to face the driving direction; the car
    // starts behind the first.
    std::vector<engine::Ref<engine::SceneObject>> waypoints;
    // The car to watch; when empty, the registry's active player vehicle.
    engine::Ref<Vexa_CarControllerV3> car;
    float floorHeight = -5;          // m: lower than this is below the ground
    float maxDistanceFromPath = 20;  // m from the chain of waypoints
    float dropHeight = 0.5f;         // m above the waypoint the car is set down

    int lastPassed = -1;  // index of the last waypoint passed; -1 before the first
    int respawns = 0;     // times a car was put back

    void onUpdate() override;
    // Puts the car at the last waypoint passed (the last of the lap before the first).
    void Respawn(Vexa_CarControllerV3& target);

private:
    Vexa_CarControllerV3* watched() const;
    bool hasPassed(std::size_t index, engine::Vector3 position) const;
    // The nearest waypoint the car is beyond, for a car moved by something else; -1 for none.
    int nearestPassed(engine::Vector3 position) const;
    float distanceFromPath(engine::Vector3 position) const;
    std::size_t count() const { return waypoints.size(); }
};

}  // namespace game
