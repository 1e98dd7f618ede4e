#pragma once
// Plays a recorded run again, exactly: from the level's first frame it gives the runtime each
// recorded frame's clock (delta and time scale) and writes the recorded driver inputs where the
// car reads them, so the car, the scorer and the level do what they did. At every checkpoint it
// compares the car's state (and, in a level, the scorer's total) with the recording's, and on
// the last frame that the level ended as recorded with the coins it banked. On the first
// difference it says where, in the log and on its label, stops driving the car and takes
// control away from it.
//
// It serves the level's "watch best run" mode and the ghost's world (without the scorer and
// the level's end, which that world has not). Add it after the car it drives; the run must come
// from this build (RunFile::replayRefusal).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/RunRecording.h"

namespace game {

class RunPlayback : public engine::Behaviour, public Vexa_CarControllerV3::InputTap {
public:
    enum class State { Playing, Matched, Diverged };

    engine::Ref<Vexa_CarControllerV3> car;
    std::shared_ptr<const RunRecording> run;
    bool checksScorer = true;    // the scorer's total at every checkpoint
    bool checksLevelEnd = true;  // the level ends on the last frame as recorded (won or failed)
                                 // with the coins banked, and
                                 // the car's state after it is the recording's
    engine::Ref<engine::TextLabel> statusText;  // optional: what the player is told

    State state() const { return state_; }
    // Why the playback stopped early; empty while it plays or when it matched.
    const std::string& divergence() const { return divergence_; }
    // Frames of the run played so far.
    std::size_t framesPlayed() const { return frame_; }
    bool finished() const { return state_ != State::Playing; }

    void onCreate() override;
    void onLateUpdate() override;
    void atFrame(Vexa_CarControllerV3& car) override;
    void atPhysicsStep(Vexa_CarControllerV3& car) override;

private:
    engine::Runtime::FrameClock pace(double realDelta);
    void checkpoint(const RunRecording::Checkpoint& expected, Vexa_CarControllerV3& at);
    void checkEnd();
    void diverge(const std::string& what);
    void stop(State state);
    std::string where(std::uint32_t step) const;

    State state_ = State::Playing;
    std::string divergence_;
    std::size_t frame_ = 0;           // frames whose clock was given
    std::uint32_t step_ = 0;          // physics steps played
    std::uint32_t stepsThrough_ = 0;  // physics steps the run holds up to the frame played
    std::size_t checkpoint_ = 0;      // the next checkpoint to compare
};

}  // namespace game
