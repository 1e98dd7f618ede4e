#pragma once
// The waypoint follower on every car of a level. Each frame it moves on to the next waypoint
// once the car's front point is within nextNodeDistance of the current one (one waypoint per
// frame at most, back to the first after the last) and sets GameManager::carWrongWay when the
// front point faces more than 120 degrees away from the waypoint it is heading for.
//
// It also keeps lap times against AIControl's first waypoint and start point. Nothing reads
// them, nor the driving outputs, which nothing computes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class AIVehicle : public engine::Behaviour {
public:
    // Waypoints face the driving direction; the two orientations differ by more than 120
    // degrees when the absolute dot product of their quaternions is below this.
    static constexpr float wrongWayDot = 0.5f;
    static constexpr int mostPreviousNodes = 6;

    float nextNodeDistance = 3;  // m
    engine::Ref<engine::SceneObject> frontPoint;
    std::vector<engine::Ref<engine::SceneObject>> nodes;  // in driving order
    int current_Node = 0;                                 // index in nodes being approached
    engine::Ref<engine::SceneObject> currentNode;
    engine::Ref<engine::SceneObject> nextNode;  // the first waypoint, from AIControl at start
    engine::Ref<engine::SceneObject> wrongNode;

    int currentLap = 0;
    float playerCurrentTime = 0;  // s
    float playerBestTime = 0;     // s
    float playerLastTime = 0;     // s

    float AIAccel = 0;
    float AISteer = 0;
    bool AIBrake = false;

    bool goNextNode = true;
    bool getLap = false;
    int carPreviousNodes = 0;  // kept in 0..6
    float targetAngle = 0;     // degrees
    float restTimeer = 0;      // s

    void onUpdate() override;

private:
    void keepLapTimes();
};

}  // namespace game
