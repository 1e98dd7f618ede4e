/*
 * Samples the active player car on each physics step while recording, and later drives the car
 * from those samples. Playback runs as two routines side by side: Replay writes the inputs and
 * Revel the velocities, both advancing one sample per physics step. mode is what ties everything
 * together: onPhysicsStep reads it to decide whether to sample, and both routines give up as soon
 * as it is no longer Play. While playback runs, externalController is set on the car, and the ways
 * out of playback through Stop and finishPlayback clear it again.
 */
#include "game/vehicle/replay/Vexa_Recorder.h"

#include "engine/physics/RigidBody.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {

Vexa_Recorder::PlayerInput::PlayerInput(float gasInput_, float brakeInput_, float steerInput_,
                                        float handbrakeInput_, float clutchInput_,
                                        float boostInput_, float idleInput_, float fuelInput_,
                                        int direction_, bool canGoReverse_, int currentGear_,
                                        bool changingGear_,
                                        Vexa_CarControllerV3::IndicatorsOn indicatorsOn_,
                                        bool lowBeamHeadLightsOn_, bool highBeamHeadLightsOn_)
    : gasInput(gasInput_),
      brakeInput(brakeInput_),
      steerInput(steerInput_),
      handbrakeInput(handbrakeInput_),
      clutchInput(clutchInput_),
      boostInput(boostInput_),
      idleInput(idleInput_),
      fuelInput(fuelInput_),
      direction(direction_),
      canGoReverse(canGoReverse_),
      currentGear(currentGear_),
      changingGear(changingGear_),
      indicatorsOn(indicatorsOn_),
      lowBeamHeadLightsOn(lowBeamHeadLightsOn_),
      highBeamHeadLightsOn(highBeamHeadLightsOn_) {}

void Vexa_Recorder::Record() {
    if (mode == Mode::Record) {
        // Ending a recording keeps the tracks, so that Play can use them; they are cleared when
        // the next recording starts.
        mode = Mode::Neutral;
        return;
    }
    mode = Mode::Record;
    Inputs.clear();
    Transforms.clear();
    RigidBodies.clear();
}

void Vexa_Recorder::Play() {
    // carController is filled in by onPhysicsStep, so before the first physics step with an active
    // car this does nothing.
    if (!carController) return;
    if (mode == Mode::Play) {
        Stop();
        return;
    }
    mode = Mode::Play;
    carController->externalController = true;
    // Clears away routines left from an earlier playback, so that two pairs do not write to the
    // same car.
    stopPlaybackRoutines();
    startRoutine("Replay", Replay());
    // Only the first recorded pose is used. From there the car moves by physics under the recorded
    // inputs and velocities, and its position is not corrected again.
    if (!Transforms.empty()) {
        carController->transform().setPositionAndRotation(Transforms.front().position,
                                                          Transforms.front().rotation);
    }
    startRoutine("Revel", Revel());
}

void Vexa_Recorder::Stop() {
    if (!carController) return;
    // Ends a recording as well as a playback; the tracks stay as they are.
    mode = Mode::Neutral;
    carController->externalController = false;
    stopPlaybackRoutines();
}

// Stopped routines would only have found the mode changed at their next step and ended the
// playback that has already ended. Left running, they would also end a playback or a
// recording begun before that step.
void Vexa_Recorder::stopPlaybackRoutines() {
    stopRoutine("Replay");
    stopRoutine("Revel");
}

void Vexa_Recorder::onPhysicsStep() {
    carController = Vexa_SceneManager::Instance()->activePlayerVehicle;
    if (!carController) return;
    if (mode == Mode::Record) {
        sample(*carController);
    } else if (mode == Mode::Play) {
        // Set again on each step because the line that refreshes carController may have brought in
        // a different car.
        carController->externalController = true;
    }
}

void Vexa_Recorder::sample(Vexa_CarControllerV3& car) {
    // The arguments are matched by position, and the first eight are all floats: swapping two
    // would still compile and would play back the wrong controls.
    Inputs.emplace_back(car.gasInput, car.brakeInput, car.steerInput, car.handbrakeInput,
                        car.clutchInput, car.boostInput, car.idleInput, car.fuelInput,
                        car.direction, car.canGoReverseNow, car.currentGear, car.changingGear,
                        car.indicatorsOn, car.lowBeamHeadLightsOn, car.highBeamHeadLightsOn);
    const engine::Transform& pose = car.transform();
    Transforms.push_back({pose.position(), pose.rotation()});
    // One element goes onto each track per call, which keeps index i the same physics step in all
    // three.
    RigidBodies.push_back({car.rigid->velocity(), car.rigid->angularVelocity()});
}

void Vexa_Recorder::finishPlayback() {
    // Leaving Play also ends the other routine when it next checks the mode.
    mode = Mode::Neutral;
    if (carController) carController->externalController = false;
}

engine::Routine Vexa_Recorder::Replay() {
    for (std::size_t i = 0;; ++i) {
        // A car gone from the scene ends the playback like the end of the track.
        if (i >= Inputs.size() || mode != Mode::Play || !carController) {
            finishPlayback();
            co_return;
        }
        Vexa_CarControllerV3& car = *carController;
        // Both references are taken afresh after each wait: between two steps the car can change
        // and Record can clear the tracks.
        const PlayerInput& in = Inputs[i];
        car.externalController = true;
        car.gasInput = in.gasInput;
        car.brakeInput = in.brakeInput;
        car.steerInput = in.steerInput;
        car.handbrakeInput = in.handbrakeInput;
        car.clutchInput = in.clutchInput;
        car.boostInput = in.boostInput;
        car.idleInput = in.idleInput;
        car.fuelInput = in.fuelInput;
        car.direction = in.direction;
        car.canGoReverseNow = in.canGoReverse;
        car.currentGear = in.currentGear;
        car.changingGear = in.changingGear;
        car.indicatorsOn = in.indicatorsOn;
        car.lowBeamHeadLightsOn = in.lowBeamHeadLightsOn;
        car.highBeamHeadLightsOn = in.highBeamHeadLightsOn;
        // Hands control back until the next physics step, which makes i count physics steps rather
        // than frames.
        co_await engine::NextPhysicsStep{};
    }
}

engine::Routine Vexa_Recorder::Revel() {
    for (std::size_t i = 0;; ++i) {
        // The same conditions as in Replay. The tracks are equally long, so both routines run out
        // at the same sample.
        if (i >= RigidBodies.size() || mode != Mode::Play || !carController) {
            finishPlayback();
            co_return;
        }
        engine::RigidBody& body = *carController->rigid;
        // Replaces whatever velocity the simulation arrived at, so differences in speed do not
        // build up from step to step.
        body.setVelocity(RigidBodies[i].velocity);
        body.setAngularVelocity(RigidBodies[i].angularVelocity);
        co_await engine::NextPhysicsStep{};
    }
}

}  // namespace game
