/*
 * Checks TrackSpline against a shape whose answers are known exactly: a circle of 50 m radius
 * given as 24 points, run in both directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/MathUtil.h"
#include "scenes/TrackSpline.h"

namespace {

using engine::Vector3;

// Only the sign of x depends on the direction. With 24 points clockwise, i = 6 gives a quarter
// turn and the point (radius, 0, 0); anticlockwise it is (-radius, 0, 0).
std::vector<Vector3> circle(float radius, int points, bool clockwise) {
    std::vector<Vector3> p;
    for (int i = 0; i < points; ++i) {
        const float a = 2 * engine::math::pi * static_cast<float>(i) / static_cast<float>(points);
        // Clockwise seen from above: from +z towards +x.
        p.push_back({radius * std::sin(clockwise ? a : -a), 0, radius * std::cos(a)});
    }
    return p;
}

TEST(TrackSpline, ACircleOfPointsGivesItsLengthAndCurvatureTurningRightPositive) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "anticlockwise");
        const scenes::TrackSpline spline(circle(50, 24, clockwise), 3);
        EXPECT_NEAR(spline.length(), 2 * engine::math::pi * 50, 1.0f);
        for (const auto& s : spline.samples()) {
            EXPECT_NEAR(std::hypot(s.position.x, s.position.z), 50, 0.3f);
            EXPECT_NEAR(s.curvature, (clockwise ? 1 : -1) / 50.0f, 0.002f);  // within 10 %
            EXPECT_NEAR(Vector3::dot(s.forward, s.position.normalized()), 0, 0.01f);
            // The circle is centred on the origin, so a normalized position points outwards.
            // Driving clockwise, the right-hand side faces the centre, hence -1.
            EXPECT_NEAR(Vector3::dot(s.right, s.position.normalized()), clockwise ? -1 : 1, 0.01f);
        }
        EXPECT_NEAR(spline.spacing(), 3, 0.05f);
        // The spline is a closed lap: a distance past the end carries on from the start.
        const auto wrapped = spline.at(spline.length() + 7.5f), plain = spline.at(7.5f);
        EXPECT_LT(Vector3::distance(wrapped.position, plain.position), 1e-3f);
    }
}

}  // namespace
