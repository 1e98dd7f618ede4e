/*
 * Builds the recording from callbacks that may arrive in differing order within a frame. Each one
 * gets its record through currentFrame, which opens a new one when the runtime's frame number
 * changes, so no callback has to come first. Once finished_ is set the callbacks leave the
 * recording alone, and the completed run is offered as the best.
 */
#include "game/level/RunRecorder.h"

#include "engine/core/BuildIdentity.h"
#include "engine/core/Runtime.h"
#include "game/level/DriftManager.h"
#include "game/level/GameManager.h"
#include "game/vehicle/replay/BestRuns.h"
#include "game/vehicle/replay/RunStateFigures.h"

namespace game {

float scorerTotal() {
    const DriftManager* scorer = DriftManager::instance.tryGet();
    return scorer ? scorer->totalDriftScore : 0.0f;
}

void RunRecorder::onCreate() {
    const engine::Runtime& runtime = sceneObject().runtime();
    run_.buildHash = engine::buildIdentity().hash;
    run_.buildDescription = engine::buildIdentity().description;
    run_.level = level;
    run_.car = carIndex;
    run_.wheel = wheel;
    // The car has set the physics step when it was created, before this.
    run_.fixedStep = runtime.fixedStep();
    run_.checkpointEvery = RunRecording::checkpointsEvery(run_.fixedStep);
    run_.startAccumulator = runtime.physicsAccumulator();
    // The frame number at creation counts as seen, so the first record opens when the number next
    // changes.
    recordedFrame_ = runtime.frameCount();
    if (car) car->setInputTap(*this, *this);
}

RunRecording::Frame& RunRecorder::currentFrame() {
    const engine::Runtime& runtime = sceneObject().runtime();
    if (runtime.frameCount() != recordedFrame_) {
        recordedFrame_ = runtime.frameCount();
        RunRecording::Frame frame;
        frame.unscaledDelta = runtime.frameClock().unscaledDelta;
        frame.timeScale = runtime.frameClock().timeScale;
        // Until the car's update reads them, the inputs stand as they were.
        frame.inputs = run_.frames.empty() ? DriverInputs{} : run_.frames.back().inputs;
        run_.frames.push_back(frame);
    }
    return run_.frames.back();
}

void RunRecorder::onUpdate() {
    if (!finished_) currentFrame();
}

void RunRecorder::atFrame(Vexa_CarControllerV3& read) {
    // Replaces the inputs carried over from the previous frame with those the car has now.
    if (!finished_) currentFrame().inputs = DriverInputs::of(read);
}

void RunRecorder::atPhysicsStep(Vexa_CarControllerV3& read) {
    if (finished_) return;
    RunRecording::Frame& frame = currentFrame();
    const auto step = static_cast<std::uint32_t>(run_.steps.size());
    // The step's index is the number of steps already stored, so the checkpoint holds the state
    // before this step is recorded. Playback compares at the same point.
    if (run_.checkpointDue(step))
        run_.checkpoints.push_back({step, RunStateFigures::ofCar(read).hash(), scorerTotal()});
    run_.steps.push_back(DriverInputs::of(read));
    // The reference is still valid here, since nothing has been added to run_.frames since it was
    // taken.
    ++frame.steps;
}

void RunRecorder::onLateUpdate() {
    const GameManager* manager = GameManager::instance.tryGet();
    // Checking in the late update lets the frame that ends the level put its updates and steps
    // into the recording first.
    if (!finished_ && manager && manager->levelEnded()) finish();
}

void RunRecorder::finish() {
    finished_ = true;
    if (car) car->clearInputTap();
    // Makes sure the last frame has a record even if no earlier callback opened one.
    currentFrame();
    run_.outcome = GameManager::instance->result() == GameManager::Result::Won
                       ? RunRecording::Outcome::Won
                       : RunRecording::Outcome::Failed;
    run_.coins = DriftManager::earnedCoin;
    run_.points = scorerTotal();
    if (const Vexa_CarControllerV3* recorded = car.tryGet()) {
        // The end's step is one past the last index: after 300 steps, numbered 0 to 299, it is
        // 300.
        run_.end = {static_cast<std::uint32_t>(run_.steps.size()),
                    RunStateFigures::ofCar(*recorded).hash(), run_.points};
    }
    // Comes last, so that the run offered already has its outcome, coins and end state.
    if (keepBest) BestRuns::offer(run_);
}

}  // namespace game
