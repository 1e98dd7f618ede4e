/*
 * Checks how the chosen driving behaviour rewrites a car's handling values. The behaviour goes
 * into the settings before the car exists, every car is authored with the same weak values, and
 * the results are read twice: straight after creation, and again after one frame, when starting
 * has overwritten some of them. Each table row holds one behaviour and the full set of values
 * expected from creation.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/RigidBody.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "tests/game/vehicle/CarFixture.h"

using game::Vexa_CarControllerV3;
using game::Vexa_Settings;
using Behavior = game::Vexa_Settings::BehaviorType;
using vehicle_test::CarWorld;

namespace {

// One behaviour with its expected results. Apart from the behaviour, only the authored angular
// strength varies between rows, because Drift treats weak and strong values differently.
struct HandlingCase {
    const char* name;
    Behavior behavior;
    float authoredAngularStrength;
    // What creation leaves.
    float angularStrength;
    float linearStrength;
    float tractionStrength;
    float antiRoll;  // both horizontal bars
    float gearShiftingDelay;
    bool brakeAssists;  // ABS, TCS and ESP
    bool helpers;       // steering and traction helper
    float highspeedsteerAngle;
    float highspeedsteerAngleAtspeed;
    float engineTorque;
};

class CarHandling : public ::testing::TestWithParam<HandlingCase> {};

// Every car is authored the same way: helpers off, weak helpers and bars, slow shifts, and a
// high-speed steering speed above the authored top speed of 220 km/h.
TEST_P(CarHandling, CreationAdjustsTheHelpersForTheBehaviour) {
    // The car is read before any frame has run, which keeps the effects of creation apart from
    // those of starting.
    const HandlingCase& c = GetParam();
    CarWorld world([&](Vexa_Settings& s) { s.behaviorType = c.behavior; });
    // The returned TestCar is a temporary, but the car it points to lives in the world's runtime,
    // so the reference stays valid for the whole test.
    Vexa_CarControllerV3& car = *world
                                     .addCar([&](Vexa_CarControllerV3& authored) {
                                         authored.steeringHelper = authored.tractionHelper = false;
                                         authored.steerHelperAngularVelStrength =
                                             c.authoredAngularStrength;
                                         // Low enough that a raised minimum shows: Racing lifts
                                         // 0.1 to 0.25, while Simulator leaves it alone. The bars
                                         // work the same way, with 500 becoming 1000 under
                                         // Simulator.
                                         authored.steerHelperLinearVelStrength = 0.1f;
                                         authored.tractionHelperStrength = 0.1f;
                                         authored.antiRollFrontHorizontal = 500;
                                         authored.antiRollRearHorizontal = 500;
                                         // Slow enough for a cap to show: SemiArcade, Drift and
                                         // Fun bring it down to 0.1.
                                         authored.gearShiftingDelay = 0.35f;
                                         authored.highspeedsteerAngle = 15;
                                         authored.highspeedsteerAngleAtspeed = 250;
                                         authored.engineTorque = 1500;
                                     })
                                     .car;

    EXPECT_FLOAT_EQ(car.steerHelperAngularVelStrength, c.angularStrength);
    EXPECT_FLOAT_EQ(car.steerHelperLinearVelStrength, c.linearStrength);
    EXPECT_FLOAT_EQ(car.tractionHelperStrength, c.tractionStrength);
    EXPECT_FLOAT_EQ(car.antiRollFrontHorizontal, c.antiRoll);
    EXPECT_FLOAT_EQ(car.antiRollRearHorizontal, c.antiRoll);
    EXPECT_FLOAT_EQ(car.gearShiftingDelay, c.gearShiftingDelay);
    // The three brake assists are not authored above, so a false here was set during creation.
    EXPECT_EQ(car.ABS, c.brakeAssists);
    EXPECT_EQ(car.TCS, c.brakeAssists);
    EXPECT_EQ(car.ESP, c.brakeAssists);
    EXPECT_EQ(car.steeringHelper, c.helpers);
    EXPECT_EQ(car.tractionHelper, c.helpers);
    EXPECT_FLOAT_EQ(car.highspeedsteerAngle, c.highspeedsteerAngle);
    EXPECT_FLOAT_EQ(car.highspeedsteerAngleAtspeed, c.highspeedsteerAngleAtspeed);
    EXPECT_FLOAT_EQ(car.engineTorque, c.engineTorque);

    // Starting forces the same engine and top speed on every car.
    world.runFrames(1);
    // Overrides whatever creation left, including the 2000 that Drift gives.
    EXPECT_FLOAT_EQ(car.engineTorque, 2500);
    EXPECT_FLOAT_EQ(car.maxspeed, 130);
    EXPECT_FLOAT_EQ(car.rigid->angularDrag(), 0.2f);
}

// Custom is the control row: every authored value comes out unchanged. Drift is the only behaviour
// that lowers the traction strength, from 0.1 to 0.03, and the only one that raises the engine
// torque.
INSTANTIATE_TEST_SUITE_P(
    Behaviours, CarHandling,
    ::testing::Values(
        HandlingCase{"Simulator", Behavior::Simulator, 0.3f, 0.3f, 0.1f, 0.1f, 1000, 0.35f, true,
                     false, 15, 250, 1500},
        HandlingCase{"Racing", Behavior::Racing, 0.3f, 0.3f, 0.25f, 0.25f, 10000, 0.35f, true, true,
                     15, 250, 1500},
        HandlingCase{"SemiArcade", Behavior::SemiArcade, 0.3f, 1, 0.5f, 0.25f, 10000, 0.1f, false,
                     true, 15, 250, 1500},
        // The drift clamp's bounds are crossed: below 0.5 gives 0.5, anything else 0.1.
        HandlingCase{"DriftWeakAngular", Behavior::Drift, 0.3f, 0.5f, 1, 0.03f, 20000, 0.1f, false,
                     true, 30, 220, 2000},
        HandlingCase{"DriftStrongAngular", Behavior::Drift, 0.6f, 0.1f, 1, 0.03f, 20000, 0.1f,
                     false, true, 30, 220, 2000},
        HandlingCase{"Fun", Behavior::Fun, 0.3f, 1, 0.5f, 0.1f, 20000, 0.1f, false, true, 30, 220,
                     1500},
        HandlingCase{"Custom", Behavior::Custom, 0.3f, 0.3f, 0.1f, 0.1f, 500, 0.35f, true, false,
                     15, 250, 1500}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
