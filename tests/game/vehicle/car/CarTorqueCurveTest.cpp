#include "game/vehicle/car/TorqueCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using game::TorqueCurve;

namespace {

// First gear's shape at the start values: a launch peak, then down to nothing at the gear's top.
TorqueCurve firstGear() {
    TorqueCurve curve(0, 1);
    curve.moveKey(0, 0, 2);
    curve.addKey(23.83f / 5, 2.5f);
    curve.addKey(23.83f, 0);
    return curve;
}

TEST(TorqueCurve, PassesThroughItsKeysAndHoldsBothEnds) {
    const TorqueCurve curve = firstGear();
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_FLOAT_EQ(curve.evaluate(0), 2);
    EXPECT_FLOAT_EQ(curve.evaluate(23.83f / 5), 2.5f);
    EXPECT_FLOAT_EQ(curve.evaluate(23.83f), 0);
    EXPECT_FLOAT_EQ(curve.evaluate(-10), 2);  // reversing reads the first value
    EXPECT_FLOAT_EQ(curve.evaluate(500), 0);  // past the last key the last value holds
}

TEST(TorqueCurve, IsSmoothAndDoesNotOvershootAPeak) {
    const TorqueCurve curve = firstGear();
    float previous = curve.evaluate(0);
    for (float t = 0.05f; t <= 23.83f; t += 0.05f) {
        const float v = curve.evaluate(t);
        EXPECT_LE(v, 2.5f + 1e-4f) << "at " << t;
        EXPECT_LT(std::fabs(v - previous), 0.05f) << "jump at " << t;
        previous = v;
    }
    // The moved first key is flat: the curve leaves it at its value.
    EXPECT_NEAR(curve.evaluate(0.01f), 2, 1e-3f);
}

TEST(TorqueCurve, KeysStayOrderedAndAKeyAtAnExistingTimeReplacesIt) {
    TorqueCurve curve(0, 1);
    curve.addKey(10, 0.5f);
    EXPECT_EQ(curve.addKey(5, 0.8f), 1u);
    curve.addKey(10, 0.2f);
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_FLOAT_EQ(curve.keys()[2].value, 0.2f);
    EXPECT_FLOAT_EQ(curve.evaluate(5), 0.8f);
    EXPECT_FLOAT_EQ(TorqueCurve().evaluate(3), 0);
}

}  // namespace
