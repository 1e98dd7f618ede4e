/*
 * Feeds a recording back through callbacks that share a few cursors. For each frame, pace hands
 * out the clock and raises the number of physics steps allowed; atPhysicsStep and atFrame then
 * write the recorded inputs to the car, and onLateUpdate checks that the steps came out even.
 * These act only while the state is Playing. Both outcomes, a match and a divergence, go through
 * stop, which detaches the playback from the runtime and the car.
 */
#include "game/level/RunPlayback.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/level/DriftManager.h"
#include "game/level/GameManager.h"
#include "game/level/RunRecorder.h"
#include "game/vehicle/replay/RunStateFigures.h"

namespace game {
namespace {

// Compares the quantised values rather than the raw floats, so two floats that quantise alike
// count as equal.
bool sameFigure(float a, float b) {
    return RunStateFigures::quantised(a) == RunStateFigures::quantised(b);
}

std::string number(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void RunPlayback::onCreate() {
    if (!run || !car) {
        diverge("there is no run or no car to play it with");
        return;
    }
    engine::Runtime& runtime = sceneObject().runtime();
    // The car set the physics step when it was created, before this.
    if (runtime.fixedStep() != run->fixedStep) {
        diverge("the level steps its physics every " + number(runtime.fixedStep(), "%g") +
                " s, the run every " + number(run->fixedStep, "%g") + " s");
        return;
    }
    // The leftover time decides how many steps the first frame runs. With a 0.02 s step, 0.015 s
    // left over plus a 0.03 s frame gives two steps, where an empty accumulator would give one.
    runtime.setPhysicsAccumulator(run->startAccumulator);
    runtime.setFramePacer(*this, [this](double realDelta) { return pace(realDelta); });
    car->setInputTap(*this, *this);
}

engine::Runtime::FrameClock RunPlayback::pace(double realDelta) {
    // Outside the recording the runtime keeps its real delta and its current time scale.
    if (state_ != State::Playing || frame_ >= run->frames.size())
        return {realDelta, sceneObject().runtime().timeScale()};
    // After this increment the frame being played is frame_ - 1, which is the index the other
    // callbacks use.
    const RunRecording::Frame& frame = run->frames[frame_++];
    // A running total: frames of 1, 0 and 2 steps make it 1, 1 and 3.
    stepsThrough_ += frame.steps;
    return {frame.unscaledDelta, frame.timeScale};
}

void RunPlayback::atPhysicsStep(Vexa_CarControllerV3& driven) {
    if (state_ != State::Playing) return;
    // Must come before run->steps is indexed, so that a surplus step is reported instead of being
    // given a later frame's inputs.
    if (step_ >= stepsThrough_) {
        diverge(where(step_) + ": frame " + std::to_string(frame_ - 1) +
                " runs more physics steps than the recording");
        return;
    }
    // Compared before this step's inputs are applied, because the recorder takes its checkpoints
    // at that same point. Only the next checkpoint is looked at, so they must be stored in
    // ascending step order.
    if (checkpoint_ < run->checkpoints.size() && run->checkpoints[checkpoint_].step == step_) {
        checkpoint(run->checkpoints[checkpoint_++], driven);
        // A failed comparison has already stopped the playback, so the car gets no more recorded
        // inputs.
        if (state_ != State::Playing) return;
    }
    run->steps[step_++].applyTo(driven);
}

void RunPlayback::atFrame(Vexa_CarControllerV3& driven) {
    // frame_ is 0 until pace has given the first clock, and there is no frame to read then.
    if (state_ == State::Playing && frame_ > 0) run->frames[frame_ - 1].inputs.applyTo(driven);
}

void RunPlayback::onLateUpdate() {
    if (state_ != State::Playing || frame_ == 0) return;
    // Finds frames that ran too few steps; atPhysicsStep stops those that run too many.
    if (step_ != stepsThrough_) {
        // The bracket is the total before this frame. With stepsThrough_ at 10, a frame of 2 steps
        // and step_ at 9, it reports 9 - 8 = 1 step run against 2.
        diverge(where(step_) + ": frame " + std::to_string(frame_ - 1) + " ran " +
                std::to_string(step_ - (stepsThrough_ - run->frames[frame_ - 1].steps)) +
                " physics steps, the recording " + std::to_string(run->frames[frame_ - 1].steps));
    } else if (frame_ == run->frames.size()) {
        checkEnd();
    }
}

void RunPlayback::checkpoint(const RunRecording::Checkpoint& expected, Vexa_CarControllerV3& at) {
    // The scorer is compared only if the car's hash matches, so one checkpoint reports at most one
    // difference.
    if (RunStateFigures::ofCar(at).hash() != expected.carHash) {
        diverge(where(expected.step) + ": the car's state differs from the recording");
    } else if (checksScorer && !sameFigure(scorerTotal(), expected.scorerTotal)) {
        diverge(where(expected.step) + ": the scorer's total is " + number(scorerTotal(), "%.4f") +
                ", the recording's " + number(expected.scorerTotal, "%.4f"));
    }
}

void RunPlayback::checkEnd() {
    // The level's end acts on the car in the frame it ends (the result panel's replay takes it
    // over), so the end state is the recording's only where the level ends too.
    if (checksLevelEnd) checkpoint(run->end, *car);
    // The comparison above may have diverged, and going on could overwrite that result with
    // Matched.
    if (state_ != State::Playing) return;
    if (checksLevelEnd) {
        const GameManager* manager = GameManager::instance.tryGet();
        const std::string end =
            "at the end of the run (frame " + std::to_string(run->frames.size() - 1) + ")";
        if (!manager || !manager->levelEnded()) {
            diverge(end + ": the level has not ended");
            return;
        }
        const bool won = manager->result() == GameManager::Result::Won;
        if (won != (run->outcome == RunRecording::Outcome::Won)) {
            diverge(end + ": the level was " + (won ? "won" : "failed") + ", the recording's " +
                    (won ? "failed" : "won"));
            return;
        }
        if (DriftManager::earnedCoin != run->coins) {
            diverge(end + ": the run earned " + std::to_string(DriftManager::earnedCoin) +
                    " coins, the recording banked " + std::to_string(run->coins));
            return;
        }
    }
    stop(State::Matched);
    if (statusText) statusText->text = "END OF THE BEST RUN";
}

std::string RunPlayback::where(std::uint32_t step) const {
    if (step == run->end.step && frame_ == run->frames.size())
        return "at the end of the run (physics step " + std::to_string(step) + ")";
    return "at physics step " + std::to_string(step) + " (" + number(run->seconds(step), "%.2f") +
           " s into the run)";
}

// Can run from onCreate with no run or no car: the level is then given as 0 and the missing car is
// skipped.
void RunPlayback::diverge(const std::string& what) {
    divergence_ = "replay of level " + std::to_string(run ? run->level : 0) + ": " + what +
                  "; the replay stops";
    engine::Log::warning(divergence_);
    stop(State::Diverged);
    if (Vexa_CarControllerV3* stopped = car.tryGet()) stopped->canControl = false;
    if (statusText) statusText->text = "REPLAY STOPPED: THE RUN DIFFERS FROM ITS RECORDING";
}

void RunPlayback::stop(State state) {
    state_ = state;
    engine::Runtime& runtime = sceneObject().runtime();
    // A divergence in onCreate comes before the pacer is set, so there may be none to clear.
    if (runtime.hasFramePacer()) runtime.clearFramePacer();
    if (Vexa_CarControllerV3* driven = car.tryGet()) driven->clearInputTap();
}

}  // namespace game
