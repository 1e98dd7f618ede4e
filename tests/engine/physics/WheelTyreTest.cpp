#include "engine/physics/WheelTyre.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float radius = 0.34f;

WheelTyreInput tyre(float longitudinal, float lateral, float spin) {
    WheelTyreInput in;
    in.load = 3000;
    in.longitudinalSpeed = longitudinal;
    in.lateralSpeed = lateral;
    in.spin = spin;
    in.radius = radius;
    in.inertia = 0.5f * 20 * radius * radius;
    in.dampingRate = 0.25f;
    in.step = 0.01f;
    in.forwardFriction = {0.3f, 1.0f, 0.8f, 1.0f, 1.0f};
    in.sidewaysFriction = {0.3f, 1.0f, 0.5f, 1.0f, 1.0f};
    return in;
}

TEST(WheelTyre, RollingFreelyGivesNoForceAndNoSlip) {
    const WheelTyreResult out = WheelTyre::solve(tyre(20, 0, 20 / radius));
    EXPECT_NEAR(out.forwardSlip, 0, 2e-3f);  // the bearing's drag needs a little slip
    EXPECT_EQ(out.sidewaysSlip, 0);
    EXPECT_NEAR(out.longitudinalForce, 0, 50);
    EXPECT_EQ(out.lateralForce, 0);
}

TEST(WheelTyre, ForwardForceFollowsTheForwardSlip) {
    // Spinning under power pushes the car on; a locked wheel holds it back.
    WheelTyreInput spinning = tyre(10, 0, 15 / radius);
    spinning.motorTorque = 1500;
    const WheelTyreResult pushed = WheelTyre::solve(spinning);
    EXPECT_GT(pushed.forwardSlip, 0);
    EXPECT_GT(pushed.longitudinalForce, 0);

    WheelTyreInput locked = tyre(10, 0, 0);
    locked.brakeTorque = 2000;
    const WheelTyreResult held = WheelTyre::solve(locked);
    EXPECT_EQ(held.spin, 0) << "the brake holds against the tyre";
    EXPECT_NEAR(held.forwardSlip, -1, 1e-6f);
    EXPECT_NEAR(held.longitudinalForce, -3000, 1) << "a locked wheel slides at the asymptote";
}

TEST(WheelTyre, SidewaysForceOpposesTheSlide) {
    for (float lateral : {-3.0f, -0.5f, 0.5f, 3.0f}) {
        const WheelTyreResult out = WheelTyre::solve(tyre(20, lateral, 20 / radius));
        EXPECT_EQ(out.sidewaysSlip > 0, lateral > 0) << lateral;
        EXPECT_LT(out.lateralForce * lateral, 0) << lateral;
    }
}

TEST(WheelTyre, FrictionCircleBoundsTheCombinedForce) {
    // Wheelspin and a big slide together: each alone would reach the full load.
    WheelTyreInput in = tyre(10, 5, 30 / radius);
    in.motorTorque = 1500;
    const WheelTyreResult out = WheelTyre::solve(in);
    EXPECT_NEAR(std::hypot(out.longitudinalForce, out.lateralForce), 3000, 1);
    EXPECT_GT(out.longitudinalForce, 0);
    EXPECT_LT(out.lateralForce, 0);
}

TEST(WheelTyre, LowerSidewaysStiffnessStillBitesInsideTheCircle) {
    // The circle's radius comes from the larger peak, so a handbrake-style sideways stiffness
    // of 0.5 gives half the sideways grip rather than being scaled away.
    WheelTyreInput in = tyre(20, 8, 20 / radius);
    in.sidewaysFriction.stiffness = 0.5f;
    const WheelTyreResult out = WheelTyre::solve(in);
    EXPECT_NEAR(out.lateralForce, -1500, 1);
}

TEST(WheelTyre, FiniteAtRest) {
    const WheelTyreResult out = WheelTyre::solve(tyre(0, 0, 0));
    EXPECT_EQ(out.forwardSlip, 0);
    EXPECT_EQ(out.sidewaysSlip, 0);
    EXPECT_TRUE(std::isfinite(out.longitudinalForce));
    EXPECT_EQ(out.spin, 0);
}

}  // namespace
}  // namespace engine
