/*
 * Checks a recorder that samples the player's car once per physics step into three parallel tracks
 * (inputs, poses, body motion) and later plays them back while the car's own controls are cut off.
 * A scene builds world, registry and car in that order, then runs frames so that samples build up.
 * Record and Play act as toggles, so tests call them a second time to stop. Probes watch each
 * physics step where the state at the end of a run would not be enough.
 */
#include "game/vehicle/replay/Vexa_Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "tests/game/vehicle/CarFixture.h"

using engine::Vector3;
using game::Vexa_CarControllerV3;
using game::Vexa_Recorder;
using game::Vexa_SceneManager;
using vehicle_test::CarWorld;
using Mode = Vexa_Recorder::Mode;

namespace {

// A registry with its recorder and one player car that has announced itself, driving forward so
// that consecutive samples differ.
struct RecorderScene {
    // The registry is fetched before the car is added, and two frames let the car announce itself
    // before the recorder is looked up. A test can pass a function that adjusts the settings for
    // its world.
    explicit RecorderScene(const std::function<void(game::Vexa_Settings&)>& configure = {})
        : world(configure) {
        registry = Vexa_SceneManager::Instance();
        car = world.addCar().car;
        world.runFrames(2);
        recorder = registry->recorder.tryGet();
    }

    // Runs frames until exactly one more physics step has run.
    void step() {
        const std::uint64_t before = world.rt.physicsStepCount();
        while (world.rt.physicsStepCount() == before) world.rt.frame(1.0 / CarWorld::fps);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) step();
    }

    CarWorld world;
    Vexa_SceneManager* registry = nullptr;
    Vexa_CarControllerV3* car = nullptr;
    Vexa_Recorder* recorder = nullptr;
};

// One row of the state table: the call made in a mode, what must hold as soon as it returns, and
// what must hold one physics step later.
struct TransitionCase {
    const char* name;
    Mode from;
    void (Vexa_Recorder::*event)();
    Mode to;
    bool cutOff;         // the car's externalController right after the event
    bool tracksCleared;  // otherwise they keep what was recorded
    Mode afterStep;      // the mode once the next physics step has run
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the struct's bytes.
void PrintTo(const TransitionCase& c, std::ostream* os) {
    *os << c.name;
}

class RecorderTransition : public ::testing::TestWithParam<TransitionCase> {};

// Brings the recorder into the starting mode by its own calls, makes the call under test, then
// checks twice: at once, and after one more step.
TEST_P(RecorderTransition, FollowsTheStateTable) {
    const TransitionCase& c = GetParam();
    RecorderScene scene;
    scene.car->gasInput = 1;
    scene.recorder->Record();
    scene.steps(25);
    // The recorder is in Record with 25 samples here. A second Record call stops it and keeps
    // them, which gives Neutral with full tracks.
    if (c.from == Mode::Neutral) scene.recorder->Record();
    // Five of the 25 samples are played before the call, so the replay cannot have run out by
    // itself by the time of the last checks.
    if (c.from == Mode::Play) {
        scene.recorder->Play();
        scene.steps(5);
    }
    ASSERT_EQ(scene.recorder->mode, c.from);
    ASSERT_EQ(scene.recorder->Inputs.size(), 25u);

    (scene.recorder->*c.event)();
    EXPECT_EQ(scene.recorder->mode, c.to);
    EXPECT_EQ(scene.car->externalController, c.cutOff);
    EXPECT_EQ(scene.recorder->Inputs.size(), c.tracksCleared ? 0u : 25u);
    EXPECT_EQ(scene.recorder->Transforms.size(), scene.recorder->Inputs.size());
    EXPECT_EQ(scene.recorder->RigidBodies.size(), scene.recorder->Inputs.size());

    // Running playback routines end at their next step, whatever the mode was changed to.
    scene.step();
    EXPECT_EQ(scene.recorder->mode, c.afterStep);
    EXPECT_EQ(scene.car->externalController, c.afterStep == Mode::Play);
}

// Three modes times three calls make nine rows. PlayRecord is the uneven one: Record clears the
// tracks and sets the mode, but the playback still running keeps the car cut off and at its next
// step puts the mode back to Neutral. The row names become test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, RecorderTransition,
    ::testing::Values(TransitionCase{"NeutralRecord", Mode::Neutral, &Vexa_Recorder::Record,
                                     Mode::Record, false, true, Mode::Record},
                      TransitionCase{"RecordRecord", Mode::Record, &Vexa_Recorder::Record,
                                     Mode::Neutral, false, false, Mode::Neutral},
                      TransitionCase{"PlayRecord", Mode::Play, &Vexa_Recorder::Record, Mode::Record,
                                     true, true, Mode::Neutral},
                      TransitionCase{"NeutralPlay", Mode::Neutral, &Vexa_Recorder::Play, Mode::Play,
                                     true, false, Mode::Play},
                      TransitionCase{"RecordPlay", Mode::Record, &Vexa_Recorder::Play, Mode::Play,
                                     true, false, Mode::Play},
                      TransitionCase{"PlayPlay", Mode::Play, &Vexa_Recorder::Play, Mode::Neutral,
                                     false, false, Mode::Neutral},
                      TransitionCase{"NeutralStop", Mode::Neutral, &Vexa_Recorder::Stop,
                                     Mode::Neutral, false, false, Mode::Neutral},
                      TransitionCase{"RecordStop", Mode::Record, &Vexa_Recorder::Stop,
                                     Mode::Neutral, false, false, Mode::Neutral},
                      TransitionCase{"PlayStop", Mode::Play, &Vexa_Recorder::Stop, Mode::Neutral,
                                     false, false, Mode::Neutral}),
    [](const auto& tested) { return std::string(tested.param.name); });

void putIntoCar(const Vexa_Recorder::PlayerInput& in, Vexa_CarControllerV3& car) {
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
}

// The inverse of putIntoCar. The values are matched by position, so their order must follow
// PlayerInput's; two swapped floats would still compile.
Vexa_Recorder::PlayerInput takeFromCar(const Vexa_CarControllerV3& car) {
    return {car.gasInput,     car.brakeInput,          car.steerInput,          car.handbrakeInput,
            car.clutchInput,  car.boostInput,          car.idleInput,           car.fuelInput,
            car.direction,    car.canGoReverseNow,     car.currentGear,         car.changingGear,
            car.indicatorsOn, car.lowBeamHeadLightsOn, car.highBeamHeadLightsOn};
}

// Compares field by field, so a failure names the field. The floats may differ by up to four units
// in the last place; the rest must be equal.
void expectSame(const Vexa_Recorder::PlayerInput& expected,
                const Vexa_Recorder::PlayerInput& actual) {
    EXPECT_FLOAT_EQ(actual.gasInput, expected.gasInput);
    EXPECT_FLOAT_EQ(actual.brakeInput, expected.brakeInput);
    EXPECT_FLOAT_EQ(actual.steerInput, expected.steerInput);
    EXPECT_FLOAT_EQ(actual.handbrakeInput, expected.handbrakeInput);
    EXPECT_FLOAT_EQ(actual.clutchInput, expected.clutchInput);
    EXPECT_FLOAT_EQ(actual.boostInput, expected.boostInput);
    EXPECT_FLOAT_EQ(actual.idleInput, expected.idleInput);
    EXPECT_FLOAT_EQ(actual.fuelInput, expected.fuelInput);
    EXPECT_EQ(actual.direction, expected.direction);
    EXPECT_EQ(actual.canGoReverse, expected.canGoReverse);
    EXPECT_EQ(actual.currentGear, expected.currentGear);
    EXPECT_EQ(actual.changingGear, expected.changingGear);
    EXPECT_EQ(actual.indicatorsOn, expected.indicatorsOn);
    EXPECT_EQ(actual.lowBeamHeadLightsOn, expected.lowBeamHeadLightsOn);
    EXPECT_EQ(actual.highBeamHeadLightsOn, expected.highBeamHeadLightsOn);
}

// Distinct values in all fifteen driver fields are sampled and come back into the same fields.
TEST(VexaRecorder, ASampleTakesEveryFieldAndThePoseAndPlaybackPutsThemBack) {
    // Built by hand, because RecorderScene adds registry and car in one go and leaves no place for
    // the probe between them.
    CarWorld world;
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    // Created between the registry and the car, it sees each step's state as the recorder did.
    Vector3 position, velocity, angularVelocity;
    engine::Quaternion rotation;
    // The probe captures this pointer by reference and dereferences it when it runs, so it must be
    // set before the first physics step.
    Vexa_CarControllerV3* car = nullptr;
    world.addProbe([&] {
        position = car->transform().position();
        rotation = car->transform().rotation();
        velocity = car->rigid->velocity();
        angularVelocity = car->rigid->angularVelocity();
    });
    car = world.addCar().car;
    world.runFrames(2);
    Vexa_Recorder& recorder = *registry->recorder;
    car->rigid->setVelocity({1, 0, 2});

    using IndicatorsOn = Vexa_CarControllerV3::IndicatorsOn;
    // No two numbers are alike, so a value landing in the wrong numeric field fails the
    // comparison; steerInput and direction are negative to show a lost sign.
    const Vexa_Recorder::PlayerInput distinct(0.11f, 0.22f, -0.33f, 0.44f, 0.55f, 1.66f, 0.77f,
                                              0.88f, -1, true, 3, true, IndicatorsOn::Left, true,
                                              false);
    recorder.Record();
    // The values are put in again before each frame, so whichever frame brings the first physics
    // step samples them fresh.
    while (recorder.Inputs.empty()) {
        putIntoCar(distinct, *car);
        world.rt.frame(1.0 / CarWorld::fps);
    }
    recorder.Record();  // stops recording and keeps the sample
    ASSERT_EQ(recorder.Transforms.size(), 1u);
    ASSERT_EQ(recorder.RigidBodies.size(), 1u);
    expectSame(distinct, recorder.Inputs[0]);
    // Compared exactly: the recorder and the probe copy the same state in the same step.
    EXPECT_EQ(recorder.Transforms[0].position, position);
    EXPECT_EQ(recorder.Transforms[0].rotation, rotation);
    EXPECT_EQ(recorder.RigidBodies[0].velocity, velocity);
    EXPECT_EQ(recorder.RigidBodies[0].angularVelocity, angularVelocity);
    const Vexa_Recorder::PlayerTransform pose = recorder.Transforms[0];
    const Vexa_Recorder::PlayerRigidBody motion = recorder.RigidBodies[0];

    // Moves the car away from the sampled pose; otherwise the pose check after Play would pass
    // even if playback did nothing.
    world.runSeconds(0.5);
    ASSERT_NE(car->transform().position(), pose.position);
    // Every field away from the sample, so that a field playback misses shows.
    putIntoCar({0, 0, 0, 0, 0, 1, 0, 1, 1, false, 0, false, IndicatorsOn::Off, false, true}, *car);

    // No frame runs between this call and the checks, so Play itself must apply the first sample
    // before it returns.
    recorder.Play();
    expectSame(distinct, takeFromCar(*car));
    EXPECT_EQ(car->transform().position(), pose.position);
    EXPECT_EQ(car->transform().rotation(), pose.rotation);
    EXPECT_EQ(car->rigid->velocity(), motion.velocity);
    EXPECT_EQ(car->rigid->angularVelocity(), motion.angularVelocity);
}

TEST(VexaRecorder, PlayWithEmptyTracksIsBackToNeutralBeforeItReturnsAndLeavesTheCar) {
    RecorderScene scene;
    scene.recorder->Record();  // no physics step yet: nothing recorded
    const Vector3 before = scene.car->transform().position();
    scene.recorder->Play();
    EXPECT_EQ(scene.recorder->mode, Mode::Neutral);
    EXPECT_FALSE(scene.car->externalController);
    EXPECT_EQ(scene.car->transform().position(), before);
}

TEST(VexaRecorder, PlayDuringRecordingReplaysEverySampleFromTheFirst) {
    RecorderScene scene;
    Vector3 lastStepPose;
    int playedSteps = 0;
    scene.world.addProbe([&] {
        lastStepPose = scene.car->transform().position();
        if (scene.recorder->mode == Mode::Play) ++playedSteps;
    });
    scene.car->gasInput = 1;
    scene.recorder->Record();
    scene.world.runSeconds(2);
    const std::size_t recorded = scene.recorder->Inputs.size();
    ASSERT_GT(recorded, 90u);
    // The last sample is the one of the physics step before the call.
    EXPECT_EQ(scene.recorder->Transforms.back().position, lastStepPose);

    scene.recorder->Play();
    EXPECT_EQ(scene.car->transform().position(), scene.recorder->Transforms.front().position);
    EXPECT_EQ(scene.car->rigid->velocity(), scene.recorder->RigidBodies.front().velocity);
    // Thirty of more than 90 samples, so this replay is still under way when it is stopped.
    scene.steps(30);
    // Stopped and restarted at once: the replay runs its whole length from sample 0 again.
    scene.recorder->Play();
    EXPECT_EQ(scene.recorder->mode, Mode::Neutral);
    // No step runs between stop and restart, so the routine of the stopped replay may not have
    // ended yet; it must neither cut the new replay short nor advance it.
    scene.recorder->Play();
    EXPECT_EQ(scene.car->transform().position(), scene.recorder->Transforms.front().position);
    playedSteps = 0;
    ASSERT_TRUE(scene.world.runUntil([&] { return scene.recorder->mode == Mode::Neutral; }, 10));
    // One step per sample: a skipped or repeated sample would change the count.
    EXPECT_EQ(static_cast<std::size_t>(playedSteps), recorded);
    EXPECT_FALSE(scene.car->externalController);
    EXPECT_EQ(scene.recorder->Inputs.size(), recorded);  // played once; the tracks stay
}

// The keyboard stands for the player here: the car reads it itself whenever it may.
TEST(VexaRecorder, DuringPlaybackThePlayersControlsHaveNoEffectWhateverCanControlSays) {
    RecorderScene scene([](game::Vexa_Settings& s) {
        s.controllerType = game::Vexa_Settings::ControllerType::Keyboard;
    });
    engine::InputState& input = scene.world.rt.service<engine::InputState>();
    // Recorded at rest, so gas, handbrake or speed seen during the replay would have to come from
    // the held keys or from canControl.
    scene.recorder->Record();
    scene.world.runSeconds(1.5);  // standing still, no keys
    scene.recorder->Play();
    input.pressKey('w');
    input.pressKey(engine::KeyCode::space);
    scene.car->canControl = false;
    // Maxima over the steps, since a single step that let the keys through would be missed by a
    // look at the end.
    float largestGas = 0, largestHandbrake = 0;
    scene.world.addProbe([&] {
        largestGas = std::max(largestGas, scene.car->gasInput);
        largestHandbrake = std::max(largestHandbrake, scene.car->handbrakeInput);
    });
    scene.world.runSeconds(0.5);
    scene.car->externalController = false;  // every step of the playback cuts the player off
    scene.step();
    EXPECT_TRUE(scene.car->externalController);
    // Half a second, one step and another half second make just over 1 s of a 1.5 s recording, so
    // the replay is still running below.
    scene.world.runSeconds(0.5);
    ASSERT_EQ(scene.recorder->mode, Mode::Play);
    EXPECT_EQ(largestGas, 0.0f);
    EXPECT_EQ(largestHandbrake, 0.0f);  // not the held key, nor the no-control handbrake
    EXPECT_LT(scene.car->speed, 1.0f);

    // Once the replay has run out the car is the player's again.
    scene.car->canControl = true;
    // The handbrake key goes up but 'w' stays down, so the gas must rise without a new key press.
    input.releaseKey(engine::KeyCode::space);
    ASSERT_TRUE(scene.world.runUntil([&] { return scene.recorder->mode == Mode::Neutral; }, 2));
    scene.world.runSeconds(1);
    EXPECT_GT(scene.car->gasInput, 0.5f);
    EXPECT_GT(scene.car->speed, 5.0f);
}

TEST(VexaRecorder, WithoutAPlayerCarStepsNeitherRecordNorCutTheCarOff) {
    CarWorld world;
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    // Must be set before the car is added, or the car would become the player.
    registry->registerFirstVehicleAsPlayer = false;
    Vexa_CarControllerV3& car = *world.addCar().car;
    world.runFrames(2);
    Vexa_Recorder& recorder = *registry->recorder;
    recorder.Record();
    world.runSeconds(0.5);
    EXPECT_TRUE(recorder.Inputs.empty());
    // Play and Stop need a car: without one they change nothing.
    recorder.Play();
    EXPECT_EQ(recorder.mode, Mode::Record);
    // Set directly, since Play does not start without a player car. Steps in this mode must still
    // leave the unregistered car alone.
    recorder.mode = Mode::Play;
    world.runSeconds(0.1);
    EXPECT_FALSE(car.externalController);
    recorder.Stop();
    EXPECT_EQ(recorder.mode, Mode::Play);
}

TEST(VexaRecorder, TheRegistryKeysRecordAndPlay) {
    RecorderScene scene;
    engine::InputState& input = scene.world.rt.service<engine::InputState>();
    // With gas the car drives away from its first sample, so being back there after 'p' shows that
    // playback moved it.
    scene.car->gasInput = 1;
    input.pressKey('r');
    scene.world.runFrames(1);
    EXPECT_EQ(scene.registry->recordMode, Mode::Record);
    input.releaseKey('r');
    scene.world.runSeconds(1);
    input.pressKey('p');
    scene.world.runFrames(1);
    EXPECT_EQ(scene.registry->recordMode, Mode::Play);
    EXPECT_TRUE(scene.car->externalController);
    EXPECT_EQ(scene.car->transform().position(), scene.recorder->Transforms.front().position);
    input.releaseKey('p');
    // A frame with the key up lets the next press count as a new one instead of a held key.
    scene.world.runFrames(1);
    input.pressKey('p');  // a second press stops the replay
    scene.world.runFrames(1);
    EXPECT_EQ(scene.registry->recordMode, Mode::Neutral);
    EXPECT_FALSE(scene.car->externalController);
}

}  // namespace
