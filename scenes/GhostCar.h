#pragma once
// The level's best run driving beside the player as a translucent car that nothing collides
// with. The run is simulated in a world of its own (a side runtime holding the level's track and
// the recorded car, driven from the run file by a RunPlayback), stepped on the run's own frame
// clocks as far as the level's game time has come (one frame a frame when the level runs as the
// recording did; none while it is paused), so the player's car can neither touch it nor change
// the order the solver takes in its world; what shows in the level is a copy of its meshes
// without colliders, put at the ghost's pose after each of its frames.
//
// Add it to the level with the best run and the level's track file; it does nothing without a
// run. The ghost stops where its run ends, or where it stops matching its recording.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/replay/RunRecording.h"
#include "game/vehicle/settings/VehicleStatics.h"

namespace game {
class RunPlayback;
class Vexa_CarControllerV3;
}  // namespace game

namespace scenes {

class GhostCar : public engine::Behaviour {
public:
    std::shared_ptr<const game::RunRecording> run;
    std::string trackFile;  // relative to the content directory
    float opacity = 0.35f;  // 0..1 of the copied meshes' colour

    // The ghost's world and its car and playback, once created.
    engine::Runtime* world() const { return world_.get(); }
    game::Vexa_CarControllerV3* worldCar() const { return car_; }
    game::RunPlayback* playback() const { return playback_; }
    // The copy shown in the level: one object per mesh of the ghost car, at its world pose.
    const std::vector<engine::Ref<engine::SceneObject>>& shown() const { return shownParts_; }

    void onCreate() override;
    void onLateUpdate() override;
    void onDestroy() override;

private:
    void buildWorld();
    void buildShownCopy();
    void placeShownCopy();

    // Recorded frames run in one level frame at most (a recording's pause is many frames of no
    // game time).
    static constexpr int mostFramesAtOnce = 600;

    std::unique_ptr<engine::Runtime> world_;
    double startedAt_ = 0;          // s, the level's game time when the ghost was made
    double ghostTime_ = 0;          // s of game time the ghost's frames have run
    game::VehicleStatics statics_;  // the ghost world's shared vehicle instances
    game::Vexa_CarControllerV3* car_ = nullptr;
    game::RunPlayback* playback_ = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> worldParts_;  // in the ghost's world
    std::vector<engine::Ref<engine::SceneObject>> shownParts_;  // in the level
};

}  // namespace scenes
