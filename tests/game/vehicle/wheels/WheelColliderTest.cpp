// The game's wheels on a real car in a real world, checked at the end of physics steps.
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/TorqueCurve.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "game/vehicle/wheels/Vexa_Skidmarks.h"
#include "tests/game/vehicle/CarFixture.h"

using engine::Vector3;
using game::Vexa_CarControllerV3;
using game::Vexa_GroundMaterials;
using game::Vexa_Settings;
using game::Vexa_WheelCollider;
using vehicle_test::CarWorld;
using vehicle_test::TestCar;
using Behavior = Vexa_Settings::BehaviorType;
using WheelType = Vexa_CarControllerV3::WheelType;

namespace {

// Wheel order shared by the fixture's wheel arrays, WheelState and the expected values in
// LayoutCase.
constexpr std::size_t FL = 0, FR = 1, RL = 2, RR = 3;

// The car holds its inputs as the test sets them (as under replay), the gearbox and clutch
// stand still with the clutch engaged, and every gear's torque factor is 1, so a wheel's
// motor torque is the torque the drive layout gives it.
void plainDrive(Vexa_CarControllerV3& car) {
    // Meant for the authoring callback of addCar. With the car's own control off, inputs a test
    // assigns afterwards stay as assigned through the steps.
    car.externalController = true;
    car.canControl = false;
    // Switched off so that the flat curves assigned below, one for each of six gears, are the ones
    // in use.
    car.autoGenerateGearCurves = false;
    car.engineTorqueCurve.assign(6, game::TorqueCurve(0, 1));
}

// Records what the engine wheels hold at the end of physics step `step`.
struct WheelState {
    // Starts at zero, so a step that is never reached leaves zeros here.
    std::array<float, 4> motor{}, brake{}, steer{};
};

// Runs the world until physics step `step`, counted from 1 at the moment of this call, and returns
// what the four engine wheels hold then. Inputs and velocities must be set before calling, as the
// steps run inside it.
WheelState stateAtStep(CarWorld& world, const TestCar& car, int step) {
    WheelState state;
    int steps = 0;
    world.addProbe([&] {
        // Tests for equality, so the state of exactly one step is kept even if the frame that
        // reaches it goes on to run further steps.
        if (++steps != step) return;
        for (std::size_t i = 0; i < 4; ++i) {
            state.motor[i] = car.engineWheels[i]->motorTorque();
            state.brake[i] = car.engineWheels[i]->brakeTorque();
            state.steer[i] = car.engineWheels[i]->steerAngle();
        }
    });
    // The limit of one second turns a world that never steps into a test failure instead of an
    // endless loop.
    EXPECT_TRUE(world.runUntil([&] { return steps >= step; }, 1.0));
    return state;
}

struct LayoutCase {
    const char* name;
    WheelType layout;
    // Share of the engine torque for the rear wheels, which matters in the BIASED case: at 70,
    // each rear wheel gets 2500 × 0.7 = 1750 and each front wheel 2500 × 0.3 = 750. AWD does not
    // divide the torque; all four wheels get 2500.
    float biasedWheelTorque;  // %
    // Forward is +z. The 40 m/s case is 40 × 3.6 = 144 km/h, above the 130 km/h limit, so it
    // expects no motor torque even at full gas.
    Vector3 velocity;         // m/s, world
    bool engineRunning;
    std::array<float, 4> motor;  // N·m: FL, FR, RL, RR
};

// Holds no state; every case builds its own world and car.
class DriveLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Gas, brake and steering are applied together, so a layout that cuts motor torque, or a stopped
// engine, must still leave braking and steering working.
TEST_P(DriveLayouts, SendEngineTorqueToTheirWheelsAndStillBrakeAndSteer) {
    const LayoutCase& c = GetParam();
    // The behaviour mode is chosen while the world is being built, before the car exists.
    CarWorld world([](Vexa_Settings& s) { s.behaviorType = Behavior::Simulator; });
    TestCar car = world.addCar([&](Vexa_CarControllerV3& authored) {
        plainDrive(authored);
        authored._wheelTypeChoise = c.layout;
        authored.biasedWheelTorque = c.biasedWheelTorque;
    });
    car.car->engineRunning = c.engineRunning;
    car.car->gasInput = 1;
    car.car->brakeInput = 0.5f;
    car.car->steerInput = 0.5f;
    car.body->setVelocity(c.velocity);

    const WheelState s = stateAtStep(world, car, 1);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(s.motor[i], c.motor[i]) << "wheel " << i;
    // Pedal braking: the front wheels get the full share, the rear half of it.
    EXPECT_FLOAT_EQ(s.brake[FL], 1000);
    // Full pedal gives a front wheel 2000, so the half pedal set above gives 1000, and 500 at the
    // rear.
    EXPECT_FLOAT_EQ(s.brake[FR], 1000);
    EXPECT_FLOAT_EQ(s.brake[RL], 500);
    EXPECT_FLOAT_EQ(s.brake[RR], 500);
    EXPECT_FLOAT_EQ(s.steer[FL], car.car->steerAngle * 0.5f);
    // Only the sign is checked on the right, while the left wheel must match the steer angle times
    // the input exactly.
    EXPECT_GT(s.steer[FR], 0);
    EXPECT_EQ(s.steer[RL], 0);
}

// The car forces engineTorque 2500 and maxspeed 130 km/h when it starts.
INSTANTIATE_TEST_SUITE_P(
    Simulator, DriveLayouts,
    ::testing::Values(
        LayoutCase{"RWD", WheelType::RWD, 100, {}, true, {0, 0, 2500, 2500}},
        LayoutCase{"FWD", WheelType::FWD, 100, {}, true, {2500, 2500, 0, 0}},
        LayoutCase{"AWD", WheelType::AWD, 100, {}, true, {2500, 2500, 2500, 2500}},
        LayoutCase{"BIASED70", WheelType::BIASED, 70, {}, true, {750, 750, 1750, 1750}},
        LayoutCase{"AboveMaxSpeed", WheelType::AWD, 100, {0, 0, 40}, true, {0, 0, 0, 0}},
        LayoutCase{"EngineOff", WheelType::RWD, 100, {}, false, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<LayoutCase>& layout) {
        // The name becomes part of the test's name, so it may hold only letters, digits and
        // underscores and must be unique in this list.
        return std::string(layout.param.name);
    });

TEST(WheelDriftBehaviour, TurnsAFrontWheelDriveCarIntoRearWheelDriveWithAWarning) {
    // The log is shared between tests, and the count of one below needs it empty.
    engine::Log::clear();
    CarWorld world([](Vexa_Settings& s) { s.behaviorType = Behavior::Drift; });
    TestCar car = world.addCar([](Vexa_CarControllerV3& authored) {
        plainDrive(authored);
        authored._wheelTypeChoise = WheelType::FWD;
    });
    car.car->gasInput = 1;

    const WheelState s = stateAtStep(world, car, 1);
    // The car's own layout setting is rewritten, not just the torque of this step.
    EXPECT_EQ(car.car->_wheelTypeChoise, WheelType::RWD);
    EXPECT_EQ(
        engine::Log::count(
            engine::LogLevel::Warning,
            "Current behavior mode is ''Drift'', but your vehicle named Car was FWD. You have "
            "to use RWD, AWD, or BIASED to rear wheels. Setting it to *RWD* now. "),
        1u);
    EXPECT_EQ(s.motor[FL], 0);
    // The full engine torque has moved to the rear, as in the RWD case above.
    EXPECT_FLOAT_EQ(s.motor[RL], 2500);
}

// Uses two steps: the first brakes with the pedal, the second with the handbrake alone. What the
// front wheels still hold after the second shows that the handbrake does not touch them.
TEST(WheelBrakes, HandbrakeLocksTheRearWithLessSideGripAndLeavesTheFrontAsItWas) {
    CarWorld world([](Vexa_Settings& s) { s.behaviorType = Behavior::Simulator; });
    TestCar car = world.addCar(plainDrive);
    car.car->brakeInput = 0.5f;
    car.car->steerInput = 0.5f;  // keeps the resting car awake
    // This probe and the one inside stateAtStep both start counting before any step has run, so
    // their step numbers agree.
    int steps = 0;
    world.addProbe([&] {
        // The swap happens at the end of step 1, after the pedal has put 1000 on the front wheels,
        // and takes effect in step 2.
        if (++steps != 1) return;
        car.car->brakeInput = 0;
        car.car->handbrakeInput = 1;
    });

    const WheelState s = stateAtStep(world, car, 2);
    EXPECT_FLOAT_EQ(s.brake[FL], 1000) << "kept from the pedal";
    EXPECT_FLOAT_EQ(s.brake[RL], 2000);
    EXPECT_FLOAT_EQ(s.brake[RR], 2000);
    // The rear loses a quarter of its sideways stiffness under the handbrake, while the front
    // keeps 1.
    EXPECT_FLOAT_EQ(car.engineWheels[RL]->sidewaysFriction().stiffness, 0.75f);
    EXPECT_FLOAT_EQ(car.engineWheels[FL]->sidewaysFriction().stiffness, 1.0f);
}

// Runs the same full stop with and without ABS, so the torque that remains in the second run shows
// that ABS is what released the wheels in the first.
TEST(WheelBrakes, AntiLockReleasesAWheelThatSkidsUnderTheBrake) {
    for (const bool abs : {true, false}) {
        SCOPED_TRACE(abs ? "ABS on" : "ABS off");
        CarWorld world([](Vexa_Settings& s) { s.behaviorType = Behavior::Simulator; });
        TestCar car = world.addCar([&](Vexa_CarControllerV3& authored) {
            plainDrive(authored);
            authored.ABS = abs;
        });
        car.car->brakeInput = 1;
        car.body->setVelocity({0, 0, 20});

        // The first step brakes a wheel that is not turning yet: forward slip −1 at 20 m/s.
        const WheelState s = stateAtStep(world, car, 2);
        // The slip produced in step 1 is what ABS reacts to in step 2. Without ABS the full pedal
        // stays on: 2000 in front and half of that at the rear.
        EXPECT_FLOAT_EQ(s.brake[FL], abs ? 0 : 2000);
        EXPECT_FLOAT_EQ(s.brake[RR], abs ? 0 : 1000);
        EXPECT_EQ(car.car->ABSAct, abs);
    }
}

struct DriftFrictionCase {
    float sidewaysSpeed;  // m/s along the car's right
    // The front and rear pairs are forward friction; the side pair is sideways friction, read from
    // a front wheel.
    float frontExtremum, frontAsymptote, rearExtremum, rearAsymptote, sideExtremum, sideAsymptote;
};

TEST(WheelDriftFriction, FrontTyresLoseForwardGripWithSidewaysSpeedAndTheRestHold) {
    // The two rows are the ends of the range: no sideways speed, with the values untouched, and a
    // speed where the loss is complete. At √10 m/s, x² / 10 = 10 / 10 = 1.
    const DriftFrictionCase cases[] = {
        {0, 1, 0.75f, 1, 1.2f, 1, 0.75f},
        // (x² / 10) reaches 1 at 3.16 m/s: every value at its floor.
        {std::sqrt(10.0f), 0.1f, 0.25f, 1, 1.2f, 0.5f, 0.5f},
    };
    for (const DriftFrictionCase& c : cases) {
        SCOPED_TRACE("sideways speed " + std::to_string(c.sidewaysSpeed));
        CarWorld world([](Vexa_Settings& s) { s.behaviorType = Behavior::Drift; });
        // Facing +x, so the car's right is world −z: the model must use the wheel's own axes.
        const auto facingX = engine::Quaternion::euler(0, 90, 0);
        // A yaw of 90° turns forward from +z to +x and right from +x to −z. A model that used
        // world axes would take this sideways slide for forward motion and fail the second row.
        TestCar car = world.addCar(plainDrive, {0, CarWorld::restHeight, 0}, facingX);
        // Steering keeps the car awake in the row with no speed, where it would otherwise rest and
        // its friction might not be updated.
        car.car->steerInput = 0.5f;
        car.body->setVelocity({0, 0, -c.sidewaysSpeed});

        stateAtStep(world, car, 1);
        // Three different wheels are sampled: front left and rear right for forward grip, front
        // right for sideways grip.
        const auto& front = car.engineWheels[FL]->forwardFriction();
        const auto& rear = car.engineWheels[RR]->forwardFriction();
        const auto& side = car.engineWheels[FR]->sidewaysFriction();
        EXPECT_NEAR(front.extremumValue, c.frontExtremum, 1e-4f);
        EXPECT_NEAR(front.asymptoteValue, c.frontAsymptote, 1e-4f);
        // The rear values are the same in both rows: sideways speed does not cost the rear tyres
        // forward grip.
        EXPECT_FLOAT_EQ(rear.extremumValue, c.rearExtremum);
        EXPECT_FLOAT_EQ(rear.asymptoteValue, c.rearAsymptote);
        EXPECT_NEAR(side.extremumValue, c.sideExtremum, 1e-4f);
        EXPECT_NEAR(side.asymptoteValue, c.sideAsymptote, 1e-4f);
        // The slips are the drift preset's.
        EXPECT_FLOAT_EQ(front.extremumSlip, 0.3f);
        EXPECT_FLOAT_EQ(side.asymptoteSlip, 0.5f);
    }
}

// Builds one table row with the same grip in both directions. The material is a fresh object, so
// it can be matched to a surface by its name but not by identity.
Vexa_GroundMaterials::GroundMaterialFrictions entry(const char* material, float grip, float damp) {
    Vexa_GroundMaterials::GroundMaterialFrictions e;
    auto m = std::make_shared<engine::PhysicsMaterial>();
    m->name = material;
    e.groundMaterial = m;
    e.forwardStiffness = grip;
    e.sidewaysStiffness = grip;
    e.damp = damp;
    return e;
}

// Grass is listed twice with different values, so the expected 0.4 and 2 show that the later row
// wins over 0.6 and 1. Ice is not in the table and must come out with grip 1 and damping 0.25.
TEST(WheelGround, TheLastTableEntryForTheSurfaceSetsGripAndDampingAndUnlistedOnesGetTheDefault) {
    const struct {
        const char* surface;
        float grip, damp;
    } cases[] = {{"grass", 0.4f, 2}, {"asphalt", 1, 0.25f}, {"ice", 1, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surface);
        CarWorld world([](Vexa_Settings& s) { s.behaviorType = Behavior::Simulator; });
        // The table is reached through a global instance, so it is filled anew for each world,
        // before the car is added.
        auto& table = *Vexa_GroundMaterials::instance;
        table.frictions = {entry("asphalt", 1, 0.25f), entry("grass", 0.6f, 1),
                           entry("grass", 0.4f, 2)};
        // A separate material object that shares only its name with a table row.
        auto surface = std::make_shared<engine::PhysicsMaterial>();
        surface->name = c.surface;
        // The surface is set on the ground's collider before the first step, so the first contact
        // already reports it.
        world.rt.find("Ground")->getComponent<engine::BoxCollider>()->setMaterial(surface);
        TestCar car = world.addCar(plainDrive);
        car.car->steerInput = 0.5f;

        stateAtStep(world, car, 2);  // the second step sees the first one's contact
        // Grip must reach both friction directions, and damping goes to the wheel itself.
        EXPECT_FLOAT_EQ(car.engineWheels[RL]->forwardFriction().stiffness, c.grip);
        EXPECT_FLOAT_EQ(car.engineWheels[RL]->sidewaysFriction().stiffness, c.grip);
        EXPECT_FLOAT_EQ(car.engineWheels[RL]->wheelDampingRate(), c.damp);
    }
}

TEST(WheelSkidmarks, ASlidingCarLaysStripsThroughAManagerMadeForTheScene) {
    // Skidmarks have to be enabled explicitly here. The test creates no manager of its own; the
    // one it looks up later came from the running car.
    CarWorld world([](Vexa_Settings& s) {
        s.behaviorType = Behavior::Simulator;
        s.dontUseSkidmarks = false;
    });
    TestCar car = world.addCar(plainDrive);
    car.body->setVelocity({8, 0, 0});  // straight sideways
    world.runSeconds(0.2);

    auto* marks = world.rt.findObjectOfType<game::Vexa_Skidmarks>();
    // Stops here if no manager exists, because the checks below read through the pointer.
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(car.wheels[FL]->skidmarks.tryGet(), marks) << "one manager for every wheel";
    EXPECT_EQ(car.wheels[RR]->skidmarks.tryGet(), marks);
    // More than three sections per wheel on average, so the wheels continue strips instead of
    // leaving single sections, which draw nothing.
    EXPECT_GT(marks->numMarks, 4 * 3);
    // A section index of zero or more means the wheel is still in the middle of a strip; −1 means
    // it has none to continue.
    EXPECT_GE(car.wheels[RL]->lastSkidmark, 0);
    // Confirms the cause: the slip is above the threshold at which marks begin.
    EXPECT_GT(car.wheels[RL]->totalSlip, car.wheels[RL]->startSlipValue);
    EXPECT_GT(marks->meshFilter->mesh()->vertexCount(), 0);
}

// Once started, wheelModel no longer refers to the authored model but to a pivot that holds it and
// is named after it.
TEST(WheelVisual, TheModelRidesInAPivotAtTheSuspendedWheelPosition) {
    CarWorld world;
    TestCar car = world.addCar(plainDrive);
    car.car->steerInput = 0.5f;  // keeps the resting car awake
    // Half a second gives the suspension time to settle, so the pivot is compared with a nearly
    // steady position.
    world.runSeconds(0.5);

    const Vexa_WheelCollider& wheel = *car.wheels[RL];
    ASSERT_TRUE(wheel.wheelModel);
    EXPECT_EQ(wheel.wheelModel->name(), "Pivot_RL Model");
    // The authored model must be the pivot's only child while no other design has been fitted.
    ASSERT_EQ(wheel.wheelModel->transform().childCount(), 1u);
    EXPECT_EQ(wheel.wheelModel->transform().child(0).sceneObject().name(), "RL Model");

    const engine::Transform& self = wheel.transform();
    // The suspension extends downwards along the wheel's own up axis, so the expected point is the
    // collider's position moved by that length against it.
    const Vector3 expected =
        self.position() - self.up() * car.engineWheels[RL]->suspensionExtension();
    const Vector3 actual = wheel.wheelModel->transform().position();
    // Allows 2 mm on each axis.
    EXPECT_NEAR(actual.x, expected.x, 2e-3f);
    EXPECT_NEAR(actual.y, expected.y, 2e-3f);
    EXPECT_NEAR(actual.z, expected.z, 2e-3f);
}

// A car put down and left alone falls asleep on its first step; its wheels are still drawn
// where the suspension holds them, not where the model was authored.
TEST(WheelVisual, AParkedCarThatFallsAsleepAtOnceStillHasItsWheelsAtTheColliderPose) {
    CarWorld world;
    // No input is set, unlike in the test above, because steering would keep the car awake.
    TestCar car = world.addCar(plainDrive);
    world.runSeconds(1.0);
    // Without this the test could pass on an awake car, whose wheels are updated anyway.
    ASSERT_TRUE(car.car->isSleeping);
    for (int w : {FL, FR, RL, RR}) {
        Vector3 pose;
        engine::Quaternion rotation;
        // Fills both arguments; only the position is compared, as the collider's own account of
        // where its wheel is.
        car.engineWheels[w]->getWorldPose(pose, rotation);
        const Vector3 drawn = car.wheels[w]->wheelModel->transform().position();
        EXPECT_LT(Vector3::distance(drawn, pose), 2e-3f)
            << car.wheels[w]->name() << " drawn " << drawn.y << " m high, collider at " << pose.y;
    }
}

// The missing model must cost only its own wheel, not the rest of the car.
TEST(WheelVisual, AWheelWithoutAModelReportsItAndSwitchesItselfOff) {
    engine::Log::clear();
    CarWorld world;
    TestCar car = world.addCar([](Vexa_CarControllerV3& authored) {
        plainDrive(authored);
        // Cleared while authoring, so the wheel has no model from its very first frame.
        authored.FrontLeftWheelTransform = nullptr;
    });
    car.car->steerInput = 0.5f;
    // Two frames run, so a wheel that reported the problem every frame would push the count below
    // past one.
    world.runFrames(2);

    EXPECT_FALSE(car.wheels[FL]->enabled());
    // A neighbour with a model stays on.
    EXPECT_TRUE(car.wheels[FR]->enabled());
    EXPECT_EQ(engine::Log::count(
                  engine::LogLevel::Error,
                  "FL Wheel wheel of the Car is missing wheel model. This wheel is disabled"),
              1u);
}

}  // namespace
