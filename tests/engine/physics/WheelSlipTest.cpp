#include "engine/physics/WheelSlip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct SlipCase {
    float tread;  // ω r, m/s
    float longitudinal;
    float expected;
};

TEST(WheelSlip, ForwardSlipSignsAndScale) {
    const SlipCase cases[] = {
        {10.0f, 10.0f, 0.0f},     // rolling
        {20.0f, 10.0f, 0.5f},     // wheelspin: positive
        {5.0f, 10.0f, -0.5f},     // braking: negative
        {0.0f, 10.0f, -1.0f},     // locked
        {-10.0f, -10.0f, 0.0f},   // rolling backwards
        {-20.0f, -10.0f, -0.5f},  // spinning backwards faster than the car reverses
        {0.0f, 0.0f, 0.0f},       // at rest
        {0.5f, 0.0f, 0.5f},       // near rest the 1 m/s floor keeps it small
        {0.0f, 0.3f, -0.3f},     {3e-6f, 0.0f, 0.0f},  // below 1e-5 reads 0
    };
    for (const SlipCase& c : cases) {
        EXPECT_NEAR(WheelSlip::forward(c.tread, c.longitudinal), c.expected, 1e-6f)
            << "tread " << c.tread << " ground " << c.longitudinal;
    }
}

TEST(WheelSlip, SidewaysSlipIsAboutTheSlideAngleAtSpeed) {
    const float speed = 22.2f;  // 80 km/h
    for (float degrees : {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f}) {
        const float a = degrees * 3.14159265f / 180.0f;
        const float slip = WheelSlip::sideways(speed * std::sin(a), speed * std::cos(a));
        EXPECT_NEAR(slip, a, 0.025f) << degrees;
        EXPECT_EQ(slip > 0, degrees > 0) << "positive when sliding to the right";
    }
    EXPECT_NEAR(WheelSlip::sideways(0.5f, 0.0f), std::atan(0.5f), 1e-6f);
    EXPECT_EQ(WheelSlip::sideways(5e-6f, 0.0f), 0.0f);
    EXPECT_TRUE(std::isfinite(WheelSlip::sideways(1e-30f, -0.0f)));
}

TEST(WheelSlip, ForwardRateIsTheDerivativeInBothRegimes) {
    const float radius = 0.34f;
    const float d = 1e-3f;
    // Tread slower than the ground, faster, spinning backwards, and near rest.
    const float cases[][2] = {
        {20.0f, 10.0f}, {60.0f, 10.0f}, {-60.0f, -5.0f}, {1.0f, 0.2f}, {10.0f, 0.0f}};
    for (const auto& c : cases) {
        const float spin = c[0], ground = c[1];
        const float numeric = (WheelSlip::forward((spin + d) * radius, ground) -
                               WheelSlip::forward((spin - d) * radius, ground)) /
                              (2 * d);
        EXPECT_NEAR(WheelSlip::forwardRate(spin, radius, ground), numeric, 1e-3f)
            << "spin " << spin << " ground " << ground;
    }
}

}  // namespace
}  // namespace engine
