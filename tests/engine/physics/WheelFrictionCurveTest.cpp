/*
 * Checks the friction curve against hand-worked points, a numeric derivative and its own
 * validation messages. A table of named points drives one parameterized test of value and slope;
 * plain tests cover the derivative along whole curves, the peak and the problem text.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace engine {
namespace {

// The five numbers are extremum slip and value, asymptote slip and value, then stiffness: the
// curve climbs to 1.0 at slip 0.3, eases to 0.6 at 0.8 and stays there.
const WheelFrictionCurve falling{0.3f, 1.0f, 0.8f, 0.6f, 1.0f};

struct CurvePoint {
    const char* name;
    WheelFrictionCurve curve;
    float slip;
    float value;
    float slope;
};

class CurvePoints : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(CurvePoints, ValueAndSlope) {
    const CurvePoint& p = GetParam();
    EXPECT_NEAR(p.curve.evaluate(p.slip), p.value, 1e-5f);
    EXPECT_NEAR(p.curve.slope(p.slip), p.slope, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    WheelFrictionCurve, CurvePoints,
    ::testing::Values(
        CurvePoint{"origin", falling, 0.0f, 0.0f, 2.0f / 0.3f},
        // Half way up: 2u − u² at u = 0.5.
        CurvePoint{"rising", falling, 0.15f, 0.75f, 1.0f / 0.3f},
        CurvePoint{"extremum", falling, 0.3f, 1.0f, 0.0f},
        // Middle of the cubic: half way between the values, steepest descent 1.5 Δ / span.
        CurvePoint{"falling", falling, 0.55f, 0.8f, 1.5f * -0.4f / 0.5f},
        CurvePoint{"asymptote", falling, 0.8f, 0.6f, 0.0f},
        CurvePoint{"beyond", falling, 3.0f, 0.6f, 0.0f},
        CurvePoint{"negative slip reads its size", falling, -0.15f, 0.75f, 1.0f / 0.3f},
        CurvePoint{
            "stiffness scales values", {0.3f, 1.0f, 0.8f, 0.6f, 0.5f}, 0.15f, 0.375f, 0.5f / 0.3f},
        CurvePoint{
            "stiffness scales the asymptote", {0.3f, 1.0f, 0.8f, 0.6f, 0.5f}, 2.0f, 0.3f, 0.0f},
        // Asymptote slip not past the extremum: flat at the asymptote value beyond it.
        CurvePoint{"short asymptote", {0.3f, 1.0f, 0.25f, 0.75f, 1.0f}, 0.31f, 0.75f, 0.0f},
        CurvePoint{
            "short asymptote rising", {0.3f, 1.0f, 0.25f, 0.75f, 1.0f}, 0.15f, 0.75f, 1.0f / 0.3f}),
    [](const auto& test) {
        std::string name = test.param.name;
        // Googletest wants only letters, digits and underscores in a test name, and no two alike
        // after this replacement. The cast is needed because isalnum is undefined for a negative
        // char.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(WheelFrictionCurve, SlopeIsTheDerivativeEverywhere) {
    const WheelFrictionCurve curves[] = {
        falling, {0.2f, 2.0f, 2.0f, 2.0f, 1.3f}, {0.3f, 1.0f, 0.5f, 1.2f, 1.0f}};
    for (const WheelFrictionCurve& curve : curves) {
        // Starting at 0.01 keeps s - d above zero. The step matters too: within d of a joint the
        // quotient mixes two pieces. Exactly at slip 0.2 the second curve would give 2.6 · (0.001
        // / 0.2)² / 0.002 = 0.0325, over the tolerance; the nearest sample is about 0.2018.
        for (float s = 0.01f; s < 2.5f; s += 0.0137f) {
            const float d = 1e-3f;
            const float numeric = (curve.evaluate(s + d) - curve.evaluate(s - d)) / (2 * d);
            EXPECT_NEAR(curve.slope(s), numeric, 2e-2f) << "slip " << s;
        }
    }
}

TEST(WheelFrictionCurve, PeakIsTheLargerValueTimesStiffness) {
    EXPECT_FLOAT_EQ(falling.peak(), 1.0f);
    // Here the asymptote is the larger value: 1.2 · 0.5 = 0.6. The extra parentheses stop the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_FLOAT_EQ((WheelFrictionCurve{0.3f, 1.0f, 0.8f, 1.2f, 0.5f}.peak()), 0.6f);
}

TEST(WheelFrictionCurve, ProblemNamesWhatIsWrong) {
    EXPECT_EQ(falling.problem(), "");
    // An asymptote slip before the extremum slip counts as valid, matching the "short asymptote"
    // points above.
    EXPECT_EQ((WheelFrictionCurve{0.3f, 1.0f, 0.25f, 0.75f, 1.0f}.problem()), "");
    EXPECT_NE((WheelFrictionCurve{0.0f, 1.0f, 0.8f, 0.6f, 1.0f}.problem()).find("extremumSlip"),
              std::string::npos);
    EXPECT_NE((WheelFrictionCurve{0.3f, 1.0f, 0.8f, -0.6f, 1.0f}.problem()).find("negative"),
              std::string::npos);
    EXPECT_NE((WheelFrictionCurve{0.3f, 1.0f, 0.8f, 0.6f, std::nanf("")}.problem()).find("finite"),
              std::string::npos);
}

}  // namespace
}  // namespace engine
