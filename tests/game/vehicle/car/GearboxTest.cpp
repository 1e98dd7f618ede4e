/*
 * Drives an automatic car through its gears and checks the speeds and engine revs at which changes
 * happen. Probes run in the physics step and compare each step with the one before, so a threshold
 * is proved from both sides: not yet reached in the earlier step, reached in the step where the
 * change begins. Gears count from 0, and reverse is gear 0 with direction -1, not a gear of its
 * own. Inputs are set after the first frame, once the car has started.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "tests/game/vehicle/CarFixture.h"

using game::Vexa_CarControllerV3;
using vehicle_test::CarWorld;

namespace {

// Signed speed along the car's own nose in m/s, negative when backing up; car.speed is in km/h.
float forwardSpeed(const Vexa_CarControllerV3& car) {
    return car.transform().inverseTransformDirection(car.rigid->velocity()).z;
}

// The car's speed in the physics step in which a gear change out of `fromGear` began, and in
// the step before it.
struct ShiftWatch {
    int fromGear;
    bool seen = false;
    float speed = 0;
    float speedBefore = 0;
    float lastSpeed = 0;
    bool wasChanging = false;

    void step(const Vexa_CarControllerV3& car) {
        // Fires on the first step with changingGear set, while currentGear still holds the old
        // gear, and latches so later changes are ignored. With steps at 16.4 and 16.7 km/h and the
        // change starting in the second, speedBefore is 16.4 and speed 16.7.
        if (!seen && car.changingGear && !wasChanging && car.currentGear == fromGear) {
            seen = true;
            speed = car.speed;
            speedBefore = lastSpeed;
        }
        wasChanging = car.changingGear;
        // Updated last, so that the test above still sees the previous step's value.
        lastSpeed = car.speed;
    }
};

TEST(Gearbox, TheStartValuesGiveTheShiftSpeedsTopSpeedsAndCurves) {
    CarWorld world;
    Vexa_CarControllerV3& car = *world.addCar().car;
    world.runFrames(2);  // starts, then one physics step rebuilds the tables for 130 km/h

    // These equal 130 * 0.85 * n / 6 for n = 1 to 5, and the tops 130 * 1.1 * n / 6 for n = 1 to
    // 6: 110.5 / 6 = 18.42 and 143 / 6 = 23.83. The last gear has no shift speed because nothing
    // follows it.
    const std::vector<float> shifts{18.42f, 36.83f, 55.25f, 73.67f, 92.08f};
    const std::vector<float> tops{23.83f, 47.67f, 71.5f, 95.33f, 119.17f, 143};
    ASSERT_EQ(car.targetSpeedForGear.size(), shifts.size());
    ASSERT_EQ(car.maxSpeedForGear.size(), tops.size());
    for (std::size_t i = 0; i < shifts.size(); ++i)
        EXPECT_NEAR(car.targetSpeedForGear[i], shifts[i], 0.01f);
    for (std::size_t i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(car.maxSpeedForGear[i], tops[i], 0.01f);

    ASSERT_EQ(car.engineTorqueCurve.size(), 6u);
    const game::TorqueCurve& first = car.engineTorqueCurve[0];
    EXPECT_FLOAT_EQ(first.evaluate(0), 2);
    EXPECT_FLOAT_EQ(first.evaluate(car.maxSpeedForGear[0] / 5), 2.5f);
    EXPECT_FLOAT_EQ(first.evaluate(car.maxSpeedForGear[0]), 0);
    // Third gear: launch factor, mid key, its top at 0.15 and the hold at −3 beyond twice that.
    const game::TorqueCurve& third = car.engineTorqueCurve[2];
    // Worked out, the launch value is 0.525, the middle key is 0.833 at 21.67 km/h, and the top
    // comes at 130 * 3 / 6 = 65 km/h.
    EXPECT_FLOAT_EQ(third.evaluate(0), 1 + (0.05f - 1) * 0.5f);
    EXPECT_FLOAT_EQ(third.evaluate(130 * 0.5f * 2 / 6), 1 + (0.5f - 1) * 2 / 6);
    EXPECT_FLOAT_EQ(third.evaluate(65), 0.15f);
    EXPECT_FLOAT_EQ(third.evaluate(500), -3);
}

TEST(Gearbox, FromRestAtFullThrottleItShiftsUpAtNinetyPercentOfTheFirstShiftSpeed) {
    CarWorld world;
    Vexa_CarControllerV3& car = *world.addCar().car;
    ShiftWatch watch{0};
    world.addProbe([&] { watch.step(car); });
    world.runFrames(1);
    car.gasInput = 1;
    ASSERT_TRUE(world.runUntil([&] { return watch.seen; }, 10));
    EXPECT_GE(watch.speed, 0.9f * 18.42f);
    EXPECT_LT(watch.speedBefore, 0.9f * 18.42f);
    EXPECT_LT(watch.speed, 0.9f * 18.42f + 1);  // 16.6 km/h, give or take one step's gain

    ASSERT_TRUE(world.runUntil([&] { return !car.changingGear; }, 1));
    EXPECT_EQ(car.currentGear, 1);
    EXPECT_EQ(car.direction, 1);
}

// The car shifts up at about 16.6 km/h and down at about 12.9, and the gap keeps it from hunting
// between the two gears.
TEST(Gearbox, BrakingInSecondItShiftsDownBelowSeventyPercentOfTheFirstShiftSpeed) {
    CarWorld world;
    Vexa_CarControllerV3& car = *world.addCar().car;
    ShiftWatch watch{1};
    world.addProbe([&] { watch.step(car); });
    world.runFrames(1);
    car.gasInput = 1;
    // Second gear must be fully engaged before braking, so the watch on gear 1 can only see the
    // change out of it.
    ASSERT_TRUE(world.runUntil([&] { return car.currentGear == 1 && !car.changingGear; }, 10));
    car.gasInput = 0;
    car.brakeInput = 0.3f;
    ASSERT_TRUE(world.runUntil([&] { return watch.seen; }, 10));
    EXPECT_LT(watch.speed, 0.7f * 18.42f);
    EXPECT_GE(watch.speedBefore, 0.7f * 18.42f);
    EXPECT_GT(watch.speed, 0.7f * 18.42f - 1);  // 12.9 km/h, give or take one step's loss
    ASSERT_TRUE(world.runUntil([&] { return !car.changingGear; }, 1));
    EXPECT_EQ(car.currentGear, 0);
}

TEST(Gearbox, HoldingTheBrakeAtRestEngagesReverseAndSwapsThePedals) {
    CarWorld world;
    Vexa_CarControllerV3& car = *world.addCar().car;
    world.runFrames(1);
    car.brakeInput = 1;
    world.runFrames(1);
    ASSERT_TRUE(car.changingGear);
    EXPECT_EQ(car.direction, 1);
    int frames = 0;
    // The comma expression counts each check and then tests the direction, so frames measures how
    // long the change took; it may differ from gearShiftingDelay by one and a half frames.
    ASSERT_TRUE(world.runUntil([&] { return ++frames, car.direction == -1; }, 1));
    EXPECT_NEAR(frames / CarWorld::fps, car.gearShiftingDelay, 1.5 / CarWorld::fps);
    EXPECT_EQ(car.currentGear, 0);

    // The brake pedal now drives the car backwards and the throttle brakes it.
    EXPECT_FLOAT_EQ(car._gasInput(), 1);
    EXPECT_FLOAT_EQ(car._brakeInput(), 0);
    car.gasInput = 0.3f;
    EXPECT_FLOAT_EQ(car._brakeInput(), 0.3f);
    car.gasInput = 0;
    ASSERT_TRUE(world.runUntil([&] { return forwardSpeed(car) < -3; }, 5));
}

TEST(Gearbox,
     ReleasingTheBrakeReturnsToFirstOnlyOnceTheCarIsNotReversingFasterThanOneMetrePerSecond) {
    CarWorld world;
    Vexa_CarControllerV3& car = *world.addCar().car;
    float forwardAtChange = 0;
    float forwardBefore = 0;
    bool seen = false;
    bool wasChanging = false;
    float lastForward = 0;
    world.addProbe([&] {
        // Requiring direction -1 skips the earlier change into reverse, which began while
        // direction was still 1.
        if (!seen && car.direction == -1 && car.changingGear && !wasChanging) {
            seen = true;
            forwardAtChange = forwardSpeed(car);
            forwardBefore = lastForward;
        }
        wasChanging = car.changingGear;
        lastForward = forwardSpeed(car);
    });
    world.runFrames(1);
    car.brakeInput = 1;
    // The car must be well past 1 m/s backwards first, so that braking has to carry it through the
    // -1 limit.
    ASSERT_TRUE(world.runUntil([&] { return forwardSpeed(car) < -3; }, 5));

    car.brakeInput = 0;
    car.gasInput = 0.3f;  // brakes while reversing
    ASSERT_TRUE(world.runUntil([&] { return seen; }, 10));
    EXPECT_GT(forwardAtChange, -1);
    EXPECT_LE(forwardBefore, -1);
    ASSERT_TRUE(world.runUntil([&] { return !car.changingGear; }, 1));
    EXPECT_EQ(car.direction, 1);
    EXPECT_EQ(car.currentGear, 0);
}

TEST(Gearbox, TheRevLimiterCutsTheThrottleAtTheRedLineUntilNinetyFivePercentOfIt) {
    CarWorld world;
    Vexa_CarControllerV3& car = *world.addCar().car;
    struct Sample {
        float rpm;
        bool cut;
        float gas;
    };
    std::vector<Sample> samples;
    world.addProbe([&] { samples.push_back({car.engineRPM, car.cutGas, car._gasInput()}); });
    world.runFrames(1);
    car.NGear = true;  // clutch open: the engine revs freely
    car.gasInput = 1;
    world.runSeconds(5);

    int cuts = 0;
    int releases = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Between 6650 and 7000 rpm the throttle may be cut or open, depending on which limit was
        // crossed last. Only the steps where cut flips are therefore checked against a limit, with
        // the step before on its other side.
        const Sample& s = samples[i];
        const Sample& before = samples[i - 1];
        if (s.cut) {
            EXPECT_FLOAT_EQ(s.gas, 0) << "step " << i;
        }
        if (s.cut && !before.cut) {
            ++cuts;
            EXPECT_GE(s.rpm, 7000) << "step " << i;
            EXPECT_LT(before.rpm, 7000) << "step " << i;
        }
        if (!s.cut && before.cut) {
            ++releases;
            EXPECT_LT(s.rpm, 6650) << "step " << i;
            EXPECT_GE(before.rpm, 6650) << "step " << i;
        }
    }
    // Two cuts need a release between them; the run may end during a cut, so one release is
    // enough.
    EXPECT_GE(cuts, 2);
    EXPECT_GE(releases, 1);
}

}  // namespace
