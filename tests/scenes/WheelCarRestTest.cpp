// The test car standing still: settling, parking on the flat and on a slope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/scenes/WheelTestCar.h"

using namespace wheel_test;

namespace {

TEST(WheelCarRest, SettlesAtItsTargetPositionWithoutBouncingForEver) {
    CarOnTrack scene;
    // Dropped from 10 cm above its rest height.
    scene.car.body->teleport(scene.car.position() + Vector3(0, 0.1f, 0),
                             scene.car.body->transform().rotation());
    scene.run(2.0);
    float largestBounce = 0;
    // Keeps the peak over the whole second, since a bouncing car passes through zero speed and one
    // reading could miss it.
    scene.run(1.0,
              [&] { largestBounce = std::max(largestBounce, std::fabs(scene.car.velocity().y)); });
    EXPECT_LT(largestBounce, 0.005f);
    for (const WheelCollider* wheel : scene.car.wheels) {
        EXPECT_NEAR(wheel->suspensionExtension(), restExtension, 2e-3f) << wheel->name();
        // The centre of mass is midway between the axles and between the sides, so each wheel
        // carries 300 kg.
        EXPECT_NEAR(wheel->sprungMass(), carMass / 4, 0.1f) << wheel->name();
    }
}

struct ParkingCase {
    const char* name;
    const char* track;
    bool braked;
};

class WheelCarParked : public ::testing::TestWithParam<ParkingCase> {};

// Without a hold from the tyres, a 5 degree slope would pull the car at about 0.85 m/s², over 40 m
// in ten seconds; the unbraked slope case must stay put as well.
TEST_P(WheelCarParked, IsStillWithinASecondAndCreepsLessThanACentimetreInTenSeconds) {
    CarOnTrack scene(GetParam().track);
    if (GetParam().braked) scene.car.brake(1);
    scene.run(1.0);
    EXPECT_LT(scene.car.velocity().magnitude(), 0.01f);
    EXPECT_LT(scene.car.body->angularVelocity().magnitude(), 0.01f);
    for (const WheelCollider* wheel : scene.car.wheels) {
        engine::WheelHit hit;
        ASSERT_TRUE(wheel->getGroundHit(hit)) << wheel->name();
        EXPECT_LT(std::fabs(hit.forwardSlip), 0.01f) << wheel->name();
        EXPECT_LT(std::fabs(hit.sidewaysSlip), 0.01f) << wheel->name();
    }
    // Taken after the first second, so settling does not count as creep.
    const Vector3 start = scene.car.position();
    scene.run(10.0);
    EXPECT_LT(Vector3::distance(scene.car.position(), start), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Tracks, WheelCarParked,
                         ::testing::Values(ParkingCase{"Flat", "tracks/test_track.json", false},
                                           ParkingCase{"Slope", "tracks/slope_5deg.json", false},
                                           ParkingCase{"SlopeBraked", "tracks/slope_5deg.json",
                                                       true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WheelCarRest, TeleportDownGivesNoDamperKick) {
    CarOnTrack scene;
    scene.run(1.0);
    // 3 cm lower: the springs see the compression, the dampers see no speed.
    scene.car.body->teleport(scene.car.position() - Vector3(0, 0.03f, 0),
                             scene.car.body->transform().rotation());
    const auto steps = scene.runtime.physicsStepCount();
    scene.runtime.frame(0.02);
    // Exactly one step must have run: with none the hits would predate the teleport, with more the
    // springs would already have pushed back.
    ASSERT_EQ(scene.runtime.physicsStepCount(), steps + 1);
    for (const WheelCollider* wheel : scene.car.wheels) {
        engine::WheelHit hit;
        ASSERT_TRUE(wheel->getGroundHit(hit));
        // Static load 2943 N, plus 1050 N from 3 cm of spring, plus 400 N of margin gives 4393 N.
        // A damper that took the 3 cm as motion over 0.02 s would see 1.5 m/s and add 6750 N.
        EXPECT_LT(hit.force, carMass / 4 * 9.81f + 35000 * 0.03f + 400) << wheel->name();
    }
}

}  // namespace
