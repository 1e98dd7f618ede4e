/*
 * Steps a single wheel's spin through time and compares it with closed-form results for bearing
 * drag, motor torque and brake torque. Those tests start from one shared free-wheel input, add the
 * torques they need and call the spin update directly. The last one goes through the tyre solver
 * instead, feeding each step's spin into the next.
 */
#include "engine/physics/WheelSpin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/WheelTyre.h"

namespace engine {
namespace {

// The starting wheel: 20 kg, 0.34 m.
constexpr float radius = 0.34f;
// Solid disc, ½ m r²: 0.5 · 20 · 0.1156 = 1.156 kg m².
constexpr float inertia = 0.5f * 20.0f * radius * radius;
constexpr float damping = 0.25f;
constexpr float h = 0.01f;

WheelSpinInput freeWheel(float spin) {
    WheelSpinInput in;
    in.spin = spin;
    in.radius = radius;
    in.inertia = inertia;
    in.dampingRate = damping;
    in.step = h;
    return in;
}

TEST(WheelSpin, FreeWheelSlowsExponentially) {
    float spin = 100.0f;
    for (int i = 0; i < 300; ++i) {
        WheelSpinInput in = freeWheel(spin);
        spin = WheelSpin::advance(in);
    }
    // 300 steps of 0.01 s make 3 s, so about 52.3 rad/s remain. The tolerance leaves room for the
    // gap between stepping and the exact exponential, about 0.04 if damping acts on the new spin
    // as in the motor test's formula.
    EXPECT_NEAR(spin, 100.0f * std::exp(-damping * 3.0f / inertia), 0.2f);
}

TEST(WheelSpin, MotorTorqueSpinsUp) {
    WheelSpinInput in = freeWheel(0);
    in.motorTorque = 1500;
    EXPECT_NEAR(WheelSpin::advance(in), h * 1500 / (inertia + h * damping), 1e-3f);
}

TEST(WheelSpin, BrakeHoldsOrSlowsButNeverReverses) {
    const float brake = 2000;
    const float change = h * brake / (inertia + h * damping);  // about 17 rad/s per step
    // The list straddles this limit: 17.5 drops to about 17.46 by damping alone and keeps roughly
    // 0.2 after braking, while 5 stops dead at zero.
    for (float before : {0.0f, 5.0f, -5.0f, 17.5f, 60.0f, -60.0f}) {
        WheelSpinInput in = freeWheel(before);
        in.brakeTorque = brake;
        const float free = WheelSpin::advance(freeWheel(before));
        const float expected =
            std::fabs(free) <= change ? 0.0f : free - std::copysign(change, free);
        const float spin = WheelSpin::advance(in);
        EXPECT_NEAR(spin, expected, 1e-4f) << before;
        EXPECT_GE(spin * before, 0.0f) << "a brake never turns a wheel backwards";
    }
}

TEST(WheelSpin, BrakeHoldsAgainstAWeakerMotor) {
    WheelSpinInput in = freeWheel(0);
    in.motorTorque = 1500;
    in.brakeTorque = 2000;
    EXPECT_EQ(WheelSpin::advance(in), 0.0f);
    // The motor alone would give 25 / 1.1585 = 21.6 rad/s in one step and the brake takes at most
    // 17.3, so some spin is left. At 1500 the motor gives only 12.9 and the wheel stays held.
    in.motorTorque = 2500;
    EXPECT_GT(WheelSpin::advance(in), 0.0f);
}

// A wheel spinning on ground that does not move: the stiff tyre brings it to rest without
// overshooting, which an explicit update at this step would not.
TEST(WheelSpin, StiffTyreSettlesWithoutOvershoot) {
    WheelTyreInput in;
    in.load = 3000;
    in.spin = 30;
    in.radius = radius;
    in.inertia = inertia;
    in.dampingRate = damping;
    in.step = h;
    // The curve starts with slope 2 · 1.0 / 0.2 = 10. Near rest, where slip is tread speed over a
    // 1 m/s floor, an explicit step would change the spin by 3000 · 10 · 0.34² · 0.01 / 1.156 = 30
    // times its own value.
    in.forwardFriction = {0.2f, 1.0f, 0.8f, 0.75f, 1.0f};
    in.sidewaysFriction = in.forwardFriction;
    float previous = in.spin;
    for (int i = 0; i < 100; ++i) {
        const WheelTyreResult out = WheelTyre::solve(in);
        EXPECT_GE(out.spin, -1e-3f) << "step " << i;
        EXPECT_LE(out.spin, previous + 1e-4f) << "step " << i;
        previous = in.spin = out.spin;
    }
    EXPECT_NEAR(in.spin, 0.0f, 0.05f);
}

}  // namespace
}  // namespace engine
