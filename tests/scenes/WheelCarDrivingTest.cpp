// The test car driven by its wheel colliders alone: throttle, brake, steering and slides.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/MathUtil.h"
#include "tests/scenes/WheelTestCar.h"

using namespace wheel_test;
using engine::WheelHit;

namespace {

// Metres per second in one km/h, so 100 * kmh is about 27.8 m/s.
constexpr float kmh = 1.0f / 3.6f;

// Uses EXPECT because ASSERT cannot return from a non-void function: a wheel off the ground
// records a failure, yet the caller still goes on with the returned hit.
WheelHit groundHit(const WheelCollider& wheel) {
    WheelHit hit;
    EXPECT_TRUE(wheel.getGroundHit(hit)) << wheel.name();
    return hit;
}

// Sets the car moving straight ahead at `speed` and lets its wheels pick up the roll.
void cruise(CarOnTrack& scene, float speed) {
    // Only the body is given speed. The half second lets ground friction spin the wheels up, which
    // costs the car a little of that speed.
    scene.car.body->setVelocity(scene.car.body->transform().forward() * speed);
    scene.run(0.5);
}

TEST(WheelCarDriving, FullThrottleGoesStraightAheadWithRearWheelspin) {
    CarOnTrack scene;
    const Vector3 start = scene.car.position();
    scene.car.throttle(1);
    scene.run(0.5);
    for (Wheel w : {RearLeft, RearRight})
        EXPECT_GT(groundHit(scene.car[w]).forwardSlip, 0.01f)
            << "wheelspin under power reads positive";
    // runUntil counts only its own time, so the half second already driven is added. It also
    // returns at the limit: a car that never got to 100 km/h gives about 15.5 s and fails the
    // upper bound below.
    const double toHundred =
        0.5 + scene.runUntil([&] { return scene.car.forwardSpeed() >= 100 * kmh; }, 15);
    // The returned time is dropped, so the check after it is what tells arrival at 100 m from
    // running out of time.
    scene.runUntil([&] { return scene.car.position().z - start.z >= 100; }, 20);
    EXPECT_GE(scene.car.position().z - start.z, 100.0f);
    EXPECT_LT(std::fabs(scene.car.position().x - start.x), 0.01f);
    EXPECT_LT(std::fabs(scene.car.yawRate()), 1e-3f);
    // The tuned car does 0–100 km/h in about 4.7 s.
    EXPECT_GT(toHundred, 3.5);
    EXPECT_LT(toHundred, 6.5);
    RecordProperty("zeroToHundredSeconds", std::to_string(toHundred));
}

TEST(WheelCarDriving, GentleThrottlePullsAway) {
    CarOnTrack scene;
    scene.run(0.5);
    // A tenth of 1500 N·m on a 0.34 m wheel is about 441 N, or 882 N for both rear wheels. On 1200
    // kg that is roughly 0.74 m/s², some 2.2 m/s after 3 s before losses, so the 1 m/s bound
    // leaves room.
    scene.car.throttle(0.1f);
    scene.run(3.0);
    EXPECT_GT(scene.car.forwardSpeed(), 1.0f);
}

TEST(WheelCarDriving, FullBrakeFromThirtyStopsWithinFiveMetresAndStaysStopped) {
    CarOnTrack scene;
    // The extra 0.25 m/s makes up for the speed lost to spinning the wheels; the check on
    // startSpeed confirms the car really brakes from about 8.33 m/s.
    cruise(scene, 30 * kmh + 0.25f);  // the wheels pick up their roll from the car
    scene.car.brake(1);
    // No frame has run since the brake was set, so this is still the speed before braking.
    const float startSpeed = scene.car.forwardSpeed();
    const Vector3 start = scene.car.position();
    scene.runUntil([&] { return scene.car.velocity().magnitude() < 0.01f; }, 5);
    EXPECT_NEAR(startSpeed, 30 * kmh, 0.1f);
    // Stopping from 8.33 m/s in 5 m takes a mean deceleration of about 6.9 m/s².
    EXPECT_LT(Vector3::distance(scene.car.position(), start), 5.0f);
    const Vector3 stopped = scene.car.position();
    scene.run(3.0);
    EXPECT_LT(Vector3::distance(scene.car.position(), stopped), 0.01f);
    EXPECT_EQ(scene.car[FrontLeft].rpm(), 0) << "a braked wheel is held, not turned backwards";
}

struct TurnResult {
    Vector3 offset;  // from the start
    float yaw;       // degrees, signed about +y
};

// The start is taken before the cruise, so the offset includes that straight stretch. Yaw is
// measured from world +z towards +x, not from the starting heading, and wraps at ±180 degrees.
TurnResult turn(float steer) {
    CarOnTrack scene;
    const Vector3 start = scene.car.position();
    cruise(scene, 10);
    scene.car.steer(steer);
    scene.run(3.0);
    const Vector3 forward = scene.car.body->transform().forward();
    return {scene.car.position() - start, std::atan2(forward.x, forward.z) * engine::math::rad2Deg};
}

TEST(WheelCarDriving, PositiveSteerTurnsRightAndTurnsMirror) {
    const TurnResult right = turn(15);
    const TurnResult left = turn(-15);
    EXPECT_GT(right.offset.x, 2.0f);
    EXPECT_GT(right.yaw, 20.0f);
    // Mirrored steering flips the sign of x and yaw but leaves the distance along z the same.
    EXPECT_NEAR(left.offset.x, -right.offset.x, 0.01f);
    EXPECT_NEAR(left.offset.z, right.offset.z, 0.01f);
    EXPECT_NEAR(left.yaw, -right.yaw, 0.05f);
}

TEST(WheelCarDriving, SidewaysNudgeAtEightyDiesOutWithinASecond) {
    CarOnTrack scene;
    cruise(scene, 80 * kmh);
    // Adds 1 m/s to the right and keeps the forward speed: at about 22 m/s the car then travels
    // some 2.6 degrees off its heading.
    scene.car.body->setVelocity(scene.car.velocity() + scene.car.body->transform().right());
    scene.run(1.0);
    EXPECT_LT(std::fabs(scene.car.sidewaysSpeed()), 0.1f);
    EXPECT_LT(std::fabs(scene.car.yawRate()), 0.05f);
}

TEST(WheelCarDriving, SidewaysSlipFollowsTheSlide) {
    for (float shove : {-3.0f, 3.0f}) {
        CarOnTrack scene;
        cruise(scene, 5);
        scene.car.body->setVelocity(scene.car.velocity() +
                                    scene.car.body->transform().right() * shove);
        // One short frame only, so slip is read before the tyres have worked off the slide.
        scene.runtime.frame(0.02);
        for (const WheelCollider* wheel : scene.car.wheels) {
            const float slip = groundHit(*wheel).sidewaysSlip;
            // The product is positive only when slip and shove share a sign; with a 3 m/s shove
            // the slip must also exceed about 0.033.
            EXPECT_GT(slip * shove, 0.1f) << wheel->name() << " shoved " << shove;
        }
    }
}

// Returns the shift along world x, which is sideways only while the car heads along z. It starts
// counting after the cruise, so only movement from the shove onwards is included.
float slideAfterShove(float sidewaysStiffness) {
    CarOnTrack scene;
    scene.car.setSidewaysStiffness(sidewaysStiffness);
    cruise(scene, 15);
    const float startX = scene.car.position().x;
    scene.car.body->setVelocity(scene.car.velocity() + scene.car.body->transform().right() * 4.0f);
    scene.run(1.5);
    return scene.car.position().x - startX;
}

TEST(WheelCarDriving, StifferTyresSlideLess) {
    const float grippy = slideAfterShove(1.0f);
    const float slippery = slideAfterShove(0.5f);
    // Makes sure the shove moved the car at all before the two slides are compared.
    EXPECT_GT(grippy, 0.1f);
    EXPECT_LT(grippy, 0.8f * slippery);
}

// The expected slips lie a little below the sine of the angle: sin 10° is 0.174 against 0.16, sin
// 20° is 0.342 against 0.33.
struct SlideCase {
    const char* name;
    float degrees;   // of the car's velocity to the right of its heading
    float rearSlip;  // expected sideways slip at the rear wheels
};

class WheelCarSlide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(WheelCarSlide, RearSidewaysSlipReadsTheSlideAngle) {
    const SlideCase& c = GetParam();
    CarOnTrack scene;
    cruise(scene, 80 * kmh);
    // Turned, not changed in size, so the wheels still roll at the car's speed.
    const float speed = scene.car.velocity().magnitude();
    const float a = c.degrees * engine::math::deg2Rad;
    const auto& t = scene.car.body->transform();
    scene.car.body->setVelocity((t.forward() * std::cos(a) + t.right() * std::sin(a)) * speed);
    // Any leftover yaw would add sideways speed at the rear axle, 1.3 m behind the centre of mass,
    // and shift the slip away from the slide angle.
    scene.car.body->setAngularVelocity(Vector3::zero());
    scene.runtime.frame(0.02);
    for (Wheel w : {RearLeft, RearRight}) {
        EXPECT_NEAR(groundHit(scene.car[w]).sidewaysSlip, c.rearSlip, 0.015f)
            << scene.car[w].name();
        // Forward slip is near zero only when straight. At 20 degrees the forward part of the
        // velocity drops to 0.94 of the speed while the wheels still roll at the full speed.
        if (c.degrees == 0) {
            EXPECT_LT(std::fabs(groundHit(scene.car[w]).forwardSlip), 0.01f);
        }
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Angles, WheelCarSlide,
                         ::testing::Values(SlideCase{"Straight", 0, 0},
                                           SlideCase{"TenDegrees", 10, 0.16f},
                                           SlideCase{"TwentyDegrees", 20, 0.33f},
                                           SlideCase{"TwentyDegreesLeft", -20, -0.33f}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
