#pragma once
// Records the level's run for exact replays, from the level's first frame to its end: the clock
// of every frame, the driver inputs where the car reads them, and the car's state and the
// scorer's total every second of physics steps (RunRecording). When the level ends it offers the
// run as the level's best (BestRuns), which the level selection can then show and the level's
// ghost race. It only reads: the run it records goes exactly as it would without it.
//
// Add it to the level scene after the car chooser, with the car it activates.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/RunRecording.h"

namespace game {

class RunRecorder : public engine::Behaviour, public Vexa_CarControllerV3::InputTap {
public:
    engine::Ref<Vexa_CarControllerV3> car;  // the car the level activates
    int level = 0;                          // 1 …
    int carIndex = 0;                       // the car's roster index
    int wheel = -1;                         // the wheel design fitted to it
    bool keepBest = true;                   // offer the run as the level's best at the end

    const RunRecording& recording() const { return run_; }
    bool finished() const { return finished_; }

    void onCreate() override;
    void onUpdate() override;
    void onLateUpdate() override;
    void atFrame(Vexa_CarControllerV3& car) override;
    void atPhysicsStep(Vexa_CarControllerV3& car) override;

private:
    // Starts the frame's record the first time this frame is seen.
    RunRecording::Frame& currentFrame();
    void finish();

    RunRecording run_;
    std::uint64_t recordedFrame_ = 0;  // the runtime's number of the last frame recorded
    bool finished_ = false;
};

// The scorer's banked points, or 0 in a scene without one.
float scorerTotal();

}  // namespace game
