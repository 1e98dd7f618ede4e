/*
 * Runs a complete car in a small simulated world and checks its life outside the gearbox:
 * sleeping, righting itself, reading its controls, engine, fuel and boost, collision reports and
 * refusal of bad values. A test builds its own CarWorld, passing settings to the constructor and
 * authored car fields to addCar, so both are in place before the car starts. It then writes inputs
 * or state, advances the world by frames or seconds, and reads the car's public fields. The log
 * and the player collision event are static and outlive a world, so tests that use them clear or
 * unsubscribe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/FiniteGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "tests/game/vehicle/CarFixture.h"

using engine::Quaternion;
using engine::Vector3;
using game::Vexa_CarControllerV3;
using game::Vexa_SceneManager;
using game::Vexa_Settings;
using vehicle_test::CarWorld;

namespace {

TEST(Car, AtRestWithoutInputItSleepsUntilTheThrottleIsTouched) {
    CarWorld world;
    Vexa_CarControllerV3& car = *world.addCar().car;
    // The wait ends as soon as the car sleeps and fails after three seconds, so the test does not
    // depend on how long the suspension takes to settle.
    ASSERT_TRUE(world.runUntil([&] { return car.isSleeping; }, 3.0));
    EXPECT_LT(car.rigid->velocity().magnitude(), 0.01f);

    car.gasInput = 0.5f;
    world.runFrames(2);
    EXPECT_FALSE(car.isSleeping);
}

// The three seconds are spent in two parts, 2 s on the roof and then 1 s more, with a second on
// the wheels between them, to show that resetTime is paused by standing and not cleared by it.
TEST(Car, OverturnedAtLowSpeedItStandsUpThreeMetresHigherAfterThreeAccumulatedSeconds) {
    CarWorld world;
    const Quaternion onItsRoof = Quaternion::euler(0, 30, 180);
    Vexa_CarControllerV3& car = *world.addCar({}, {0, 0.7f, 0}, onItsRoof).car;
    engine::Transform& pose = car.transform();

    world.runSeconds(2);
    EXPECT_NEAR(pose.eulerAngles().z, 180, 1);
    // Two seconds on the roof give 2 within 0.02, so the timer counts simulated seconds.
    EXPECT_NEAR(car.resetTime, 2, 0.02);

    // Standing normally for a while does not clear the time already spent on the roof.
    pose.setPositionAndRotation({0, CarWorld::restHeight, 0}, Quaternion::euler(0, 30, 0));
    world.runSeconds(1);
    EXPECT_NEAR(car.resetTime, 2, 0.02);

    pose.setPositionAndRotation({0, 0.7f, 0}, onItsRoof);
    int frames = 0;
    float heightBefore = 0;
    // Stops in the frame the roll angle falls from about 180 to near 0. The 120-frame cap is two
    // seconds, so a car that never rights itself gives 2.0 and fails the 1.0 check below.
    while (frames < 120) {
        // Read before each frame, so after the break it holds the last height on the roof, the
        // base for the 3 m lift.
        heightBefore = pose.position().y;
        world.runFrames(1);
        ++frames;
        if (pose.eulerAngles().z < 1) break;
    }
    EXPECT_NEAR(frames / CarWorld::fps, 1.0, 0.05);
    EXPECT_NEAR(pose.position().y, heightBefore + 3, 0.02);
    EXPECT_NEAR(pose.eulerAngles().x, 0, 0.01);
    // Only roll and pitch are levelled; the heading of 30 degrees survives.
    EXPECT_NEAR(pose.eulerAngles().y, 30, 0.5);
    EXPECT_FLOAT_EQ(car.resetTime, 0);
}

// Every case starts from gas 0.7, brake 0.4, handbrake 0.2 and boost 2, so an expected value equal
// to one of these means that the frame left that input alone.
struct FrameInputCase {
    const char* name;
    bool canControl;
    bool externalController;
    bool permanentGas;
    float gas, brake, handbrake, boost;  // after one frame
};

class CarFrameInputs : public ::testing::TestWithParam<FrameInputCase> {};

TEST_P(CarFrameInputs, FollowControlOutsideControlAndPermanentGas) {
    const FrameInputCase& c = GetParam();
    CarWorld world;
    Vexa_CarControllerV3& car = *world.addCar().car;
    // One frame lets the car start first, so that its start cannot overwrite the values set below.
    world.runFrames(1);
    car.canControl = c.canControl;
    car.externalController = c.externalController;
    car.permanentGas = c.permanentGas;
    car.gasInput = 0.7f;
    car.brakeInput = 0.4f;
    car.handbrakeInput = 0.2f;
    car.boostInput = 2;
    world.runFrames(1);
    EXPECT_FLOAT_EQ(car.gasInput, c.gas);
    EXPECT_FLOAT_EQ(car.brakeInput, c.brake);
    EXPECT_FLOAT_EQ(car.handbrakeInput, c.handbrake);
    EXPECT_FLOAT_EQ(car.boostInput, c.boost);
}

// Losing control releases the pedals, pulls the handbrake to 1 and sets boost to its idle value of
// 1. An external controller overrides both that and permanent gas, which otherwise raises only the
// gas, from 0.7 to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarFrameInputs,
    ::testing::Values(
        FrameInputCase{"NoControl", false, false, false, 0, 0, 1, 1},
        FrameInputCase{"NoControlDuringReplay", false, true, false, 0.7f, 0.4f, 0.2f, 2},
        FrameInputCase{"PermanentGas", true, false, true, 1, 0.4f, 0.2f, 2},
        FrameInputCase{"PermanentGasDuringReplay", true, true, true, 0.7f, 0.4f, 0.2f, 2}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A gear change takes time, so control is removed between its start and its end. The change must
// still finish, or changingGear would stay set with the car stuck between gears.
TEST(Car, AGearChangeInFlightCompletesAfterControlIsTakenAway) {
    CarWorld world([](Vexa_Settings& s) { s.useAutomaticGear = false; });
    Vexa_CarControllerV3& car = *world.addCar().car;
    world.runFrames(1);
    car.GearShiftUp();
    car.canControl = false;
    world.runSeconds(0.5);
    EXPECT_EQ(car.currentGear, 1);
    EXPECT_FALSE(car.changingGear);
}

TEST(Car, TheKeyboardDrivesTheCarWhenTheSettingsChooseIt) {
    CarWorld world([](Vexa_Settings& s) {
        s.controllerType = Vexa_Settings::ControllerType::Keyboard;
        s.useAutomaticGear = false;
    });
    engine::InputState& input = world.rt.service<engine::InputState>();
    Vexa_CarControllerV3& car = *world.addCar().car;
    world.runFrames(1);

    // All keys go down together, so the checks also show that no control blocks another. The down
    // arrow alone accounts for both gas at -1 and brake at 1.
    for (int key : {int{engine::KeyCode::downArrow}, int{engine::KeyCode::space}, int{'f'},
                    int{'n'}, int{'l'}, int{'e'}, int{engine::KeyCode::leftShift}})
        input.pressKey(key);
    world.runFrames(30);  // half a second: the axis has ramped fully
    EXPECT_FLOAT_EQ(car.gasInput, -1);
    EXPECT_FLOAT_EQ(car.brakeInput, 1);
    EXPECT_FLOAT_EQ(car.handbrakeInput, 1);
    EXPECT_FLOAT_EQ(car.boostInput, 2.5f);
    EXPECT_TRUE(car.NGear);
    EXPECT_TRUE(car.lowBeamHeadLightsOn);
    EXPECT_EQ(car.indicatorsOn, Vexa_CarControllerV3::IndicatorsOn::Right);
    EXPECT_EQ(car.currentGear, 1);
    EXPECT_EQ(car.direction, 0);  // neutral held when the change ended

    // Releasing n and f ends neutral and boost at once, while the lights survive the release of l.
    for (int key : {int{'n'}, int{'f'}, int{'l'}}) input.releaseKey(key);
    input.pressKey('z');
    world.runFrames(1);
    EXPECT_FALSE(car.NGear);
    EXPECT_FLOAT_EQ(car.boostInput, 1);
    EXPECT_TRUE(car.lowBeamHeadLightsOn);  // toggled by a press, not held
    EXPECT_EQ(car.indicatorsOn, Vexa_CarControllerV3::IndicatorsOn::All);
}

// The delay is bracketed by checks at 0.9 s and 1.1 s after the key.
TEST(Car, TheEngineStartsASecondAfterTheKeyAndAnEmptyTankStopsIt) {
    CarWorld world([](Vexa_Settings& s) { s.runEngineAtAwake = false; });
    Vexa_CarControllerV3& car = *world.addCar().car;
    world.runFrames(1);
    EXPECT_FALSE(car.engineRunning);
    EXPECT_FLOAT_EQ(car.fuelInput, 0);

    car.KillOrStartEngine();
    world.runSeconds(0.9);
    EXPECT_FALSE(car.engineRunning);
    world.runSeconds(0.2);
    EXPECT_TRUE(car.engineRunning);
    EXPECT_FLOAT_EQ(car.fuelInput, 1);

    // The same call toggles: on a running engine it stops it at once, with no delay.
    // StartEngine(true) likewise skips the one-second wait.
    car.KillOrStartEngine();
    EXPECT_FALSE(car.engineRunning);
    car.StartEngine(true);
    EXPECT_TRUE(car.engineRunning);

    car.fuelTank = 0;
    car.gasInput = 1;
    // No frame runs after the tank is emptied: calling _gasInput() is itself what stops the engine
    // and clears fuelInput. The two checks below therefore have to come after it.
    EXPECT_FLOAT_EQ(car._gasInput(), 0);
    EXPECT_FALSE(car.engineRunning);
    EXPECT_FLOAT_EQ(car.fuelInput, 0);
}

TEST(Car, TheBoostTankDrainsWhileBoostingAndRefillsAfterThreeIdleSeconds) {
    CarWorld world;
    Vexa_CarControllerV3& car =
        *world.addCar([](Vexa_CarControllerV3& authored) { authored.useNOS = true; }).car;
    world.runFrames(1);
    car.gasInput = 1;
    car.boostInput = 2.5f;
    world.runSeconds(0.2);  // launching: the clutch slips, the throttle is full
    EXPECT_FLOAT_EQ(car._boostInput(), 2.5f);
    // The drain at full throttle is 25 a second, so 0.2 s takes the tank from 100 to about 95; the
    // tolerance is 0.03 s of drain.
    EXPECT_NEAR(car.NoS, 100 - 25 * 0.2f, 25 * 0.03f);

    car.NoS = 5;  // nearly empty: no boost and no drain
    world.runSeconds(0.1);
    EXPECT_FLOAT_EQ(car._boostInput(), 1);
    EXPECT_FLOAT_EQ(car.NoS, 5);

    // The idle time counts from here. After 2.9 s nothing has come back; after 4.1 s the refill
    // has run for 4.1 - 3 = 1.1 s at 25 / 1.5, about 16.7 a second, giving roughly 5 + 18.3 =
    // 23.3.
    car.boostInput = 1;
    world.runSeconds(2.9);
    EXPECT_FLOAT_EQ(car.NoS, 5);
    world.runSeconds(1.2);
    EXPECT_NEAR(car.NoS, 5 + (25 / 1.5f) * 1.1f, 25 / 1.5f * 0.1f);
}

TEST(Car, HardContactsAreAnnouncedOnlyForThePlayerVehicle) {
    for (const bool player : {true, false}) {
        CarWorld world;
        // Set before the car is added, since the choice of player falls on the first vehicle to
        // register.
        Vexa_SceneManager::Instance()->registerFirstVehicleAsPlayer = player;
        world.rt.assemble([] {
            engine::SceneObject& wall = engine::SceneObject::create("Wall");
            wall.transform().setPosition({0, 1, 8});
            wall.addComponent<engine::BoxCollider>().setSize({10, 2, 1});
        });
        vehicle_test::TestCar made = world.addCar();
        int announced = 0;
        const auto token = Vexa_CarControllerV3::OnVexaPlayerCollision.subscribe(
            [&](Vexa_CarControllerV3* car, const engine::Collision& contact) {
                EXPECT_EQ(car, made.car);
                EXPECT_GE(contact.relativeVelocity.magnitude(), 5);
                ++announced;
            });
        world.runFrames(2);
        made.body->setVelocity({0, 0, 12});
        world.runSeconds(1.5);
        // The event is static and the handler captures locals of this loop pass by reference, so
        // it has to be removed before they go out of scope.
        Vexa_CarControllerV3::OnVexaPlayerCollision.unsubscribe(token);
        // Exactly one report for the player, although the run goes on well after the impact.
        EXPECT_EQ(announced, player ? 1 : 0) << (player ? "player" : "not the player");
    }
}

TEST(Car, TooFewGearsAreReportedAndRaisedToOne) {
    engine::Log::clear();
    CarWorld world;
    Vexa_CarControllerV3& car =
        *world.addCar([](Vexa_CarControllerV3& authored) { authored.totalGears = 0; }).car;
    EXPECT_EQ(car.totalGears, 1);
    EXPECT_EQ(car.maxSpeedForGear.size(), 1u);
    // Shift speeds lie between neighbouring gears, so a car with a single gear has none.
    EXPECT_TRUE(car.targetSpeedForGear.empty());
    EXPECT_EQ(
        engine::Log::count(
            engine::LogLevel::Error,
            "You are trying to set your vehicle gear to 0 or below! Why you trying to do this???"),
        1u);
}

}  // namespace

namespace {

// A control, a replay or a script that writes NaN or an infinity into an input, in the frame
// or in the physics step, every time: the car refuses it, never takes a non-finite pose, says
// so once, and drives normally again as soon as the input is finite.
struct BadInput {
    const char* what;
    // A pointer to member lets one test body write to whichever input the case names.
    float Vexa_CarControllerV3::*input;
};

class NonFiniteCarInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(NonFiniteCarInput, IsRefusedSaidOnceAndLeavesTheCarDrivable) {
    CarWorld world;
    vehicle_test::TestCar test = world.addCar();
    Vexa_CarControllerV3& car = *test.car;
    float bad = std::nanf("");
    const auto poison = [&] {
        // Keeps the car under throttle while another input is bad, so the bad value meets a driven
        // car and not one at rest.
        if (GetParam().input != &Vexa_CarControllerV3::gasInput) car.gasInput = 0.6f;
        car.*(GetParam().input) = bad;
    };
    bool poisoning = false;
    // The probe writes in the physics step and the loop below writes before each frame, so a value
    // cleaned in one place is bad again by the next. It reads bad by reference and follows the
    // loop's current value.
    world.addProbe([&] {
        if (poisoning) poison();
    });
    world.runSeconds(0.5);
    engine::Log::clear();
    poisoning = true;
    for (float value : {std::nanf(""), INFINITY, -INFINITY}) {
        bad = value;
        for (int frame = 0; frame < 60; ++frame) {
            poison();
            world.runFrames(1);
            const engine::Transform& pose = car.transform();
            ASSERT_TRUE(engine::FiniteGuard::finite(pose.position()) &&
                        engine::FiniteGuard::finite(pose.rotation()) &&
                        std::isfinite(car.engineRPM) && std::isfinite(car.speed))
                << GetParam().what << " " << value << ", frame " << frame;
            for (engine::WheelCollider* wheel : test.engineWheels)
                ASSERT_TRUE(std::isfinite(wheel->rpm()) &&
                            engine::FiniteGuard::finite(wheel->transform().position()));
        }
    }
    // One message has to cover all 180 frames and all three kinds of bad value; the count below
    // also rules out errors of any other wording.
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error,
                                 std::string("Car/Vexa_CarControllerV3: ") + GetParam().what),
              1u);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 1u);

    poisoning = false;
    // The order matters: the bad input is zeroed first, then boost and gas get their driving
    // values, so a case that poisoned either of those still ends at 1.
    car.*(GetParam().input) = 0;
    car.boostInput = 1;
    car.gasInput = 1;
    world.runSeconds(2);
    EXPECT_GT(car.speed, 20);  // km/h
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, NonFiniteCarInput,
    ::testing::Values(BadInput{"throttle input", &Vexa_CarControllerV3::gasInput},
                      BadInput{"brake input", &Vexa_CarControllerV3::brakeInput},
                      BadInput{"steering input", &Vexa_CarControllerV3::steerInput},
                      BadInput{"handbrake input", &Vexa_CarControllerV3::handbrakeInput},
                      BadInput{"boost input", &Vexa_CarControllerV3::boostInput}),
    [](const ::testing::TestParamInfo<BadInput>& param) {
        std::string name = param.param.what;
        return name.substr(0, name.find(' '));
    });

}  // namespace
