/*
 * Checks the scalar helpers and rotation blending at the places where implementations tend to
 * differ: inverted bounds, factors outside 0 to 1, negative indexes, ties in rounding and angles
 * that cross 360.
 */
#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/core/Quaternion.h"

namespace math = engine::math;
using engine::Quaternion;
using engine::Vector3;

namespace {

struct ClampCase {
    float v, min, max, expected;
};

class Clamp : public ::testing::TestWithParam<ClampCase> {};

// The order shows when the bounds are swapped: 7 with min 10 and max 5 is below min and gives 10,
// while testing max first would give 5.
TEST_P(Clamp, TestsTheLowerBoundFirst) {
    const auto c = GetParam();
    EXPECT_EQ(math::clamp(c.v, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clamp,
    ::testing::Values(ClampCase{5, 0, 10, 5}, ClampCase{-1, 0, 10, 0}, ClampCase{11, 0, 10, 10},
                      // min greater than max: below min gives min, otherwise max
                      ClampCase{0, 10, 5, 10}, ClampCase{7, 10, 5, 10}, ClampCase{12, 10, 5, 5}));

TEST(Math, LerpClampsItsFactorAndMoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(math::lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(math::lerp(2, 4, 2.0f), 4);
    EXPECT_FLOAT_EQ(math::lerp(2, 4, -1.0f), 2);
    EXPECT_FLOAT_EQ(math::clamp01(1.5f), 1);
    EXPECT_FLOAT_EQ(math::moveTowards(0, 10, 3), 3);
    // A full step of 3 would land on 12, so the result stops at the target.
    EXPECT_FLOAT_EQ(math::moveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(math::moveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(math::inverseLerp(2, 4, 3), 0.5f);
}

TEST(Math, ApproximatelyIsRelative) {
    EXPECT_TRUE(math::approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(math::approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: 0.5 at a million is the same relative difference as
    // 5e-7 at 1. Near zero there is little to scale by, so 1e-6 already counts as different.
    EXPECT_TRUE(math::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(math::approximately(0.0f, 0.0f));
    EXPECT_FALSE(math::approximately(0.0f, 1e-6f));
}

TEST(Math, WrapIndexKeepsNegativeAndLargeIndexesInTheList) {
    EXPECT_EQ(math::wrapIndex(4, 3), 1);
    EXPECT_EQ(math::wrapIndex(3, 3), 0);
    // In C++ -1 % 3 is -1, so a bare remainder would not do as an index.
    EXPECT_EQ(math::wrapIndex(-1, 3), 2);
    EXPECT_EQ(math::wrapIndex(-3, 3), 0);
}

TEST(Math, AnglesAndRoundingHalfToEven) {
    // The short way from 350 to 10 crosses 360, giving 20 and not -340.
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(math::roundHalfEven(2.5f), 2);
    EXPECT_FLOAT_EQ(math::roundHalfEven(3.5f), 4);
    EXPECT_FLOAT_EQ(Vector3::signedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90);
}

TEST(Math, RotationLerpTakesTheShorterWayAndClamps) {
    const Quaternion a = Quaternion::euler(0, 10, 0);
    Quaternion b = Quaternion::euler(0, 50, 0);
    // Blending the components without aligning the signs first would miss the halfway angle of 30
    // degrees.
    b = {-b.x, -b.y, -b.z, -b.w};  // same rotation, opposite sign
    const Quaternion half = Quaternion::lerp(a, b, 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 30.0f, 0.05f);
    EXPECT_NEAR(Quaternion::angle(Quaternion::lerp(a, b, 3.0f), b), 0.0f, 0.05f);
}

}  // namespace
