/*
 * Drives an orbit camera around a car with simulated touch and mouse input and checks its pitch,
 * yaw and distance, and when it stops following a drag. A test calls build() once, which assembles
 * the scene and runs the first frame, then queues input and calls frame() so that the camera acts
 * on it. Pose is read back from the camera's transform, while following and pressing are read from
 * the static flags isDrag and isMousePressed. ClampAngle is tested directly, without a scene.
 */
#include "game/frontend/Vexa_CameraOrbit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::Vexa_CameraOrbit;

// One turn is added below -360 or taken off above 360, once only, and the limits apply afterwards.
// So 725 becomes 365, not 5, within ±720, and -370 becomes -10 within -20..80. Exactly ±360 is
// left as it is, because the fold starts only beyond it.
TEST(CameraOrbit, ClampAngleFoldsOneTurnBeyondPlusOrMinus360ThenClamps) {
    struct Case {
        float angle, min, max, clamped;
    };
    const Case cases[] = {
        {30, -20, 80, 30},     {100, -20, 80, 80},      {-50, -20, 80, -20},
        {-370, -20, 80, -10},  {370, -20, 80, 10},      {-400, -720, 720, -40},
        {725, -720, 720, 365}, {-725, -720, 720, -365}, {-360, -720, 720, -360},
        {360, -720, 720, 360},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Vexa_CameraOrbit::ClampAngle(c.angle, c.min, c.max), c.clamped) << c.angle;
}

// A showroom: the car at (1, 0, 2) and the orbit camera, on a phone or a desktop.
class Showroom : public ::testing::Test {
protected:
    // The fixture's own target is set even when withTarget is false, so radius() can measure
    // against the car while the camera itself has none. The platform is chosen before assembly, so
    // the camera exists only once it is settled.
    void build(bool mobile, float rotationSpeed = 0, bool withTarget = true) {
        engine::Application::setMobilePlatform(mobile);
        rt.assemble([&] {
            engine::SceneObject& car = engine::SceneObject::create("Car");
            car.transform().setPosition({1, 0, 2});
            engine::SceneObject& camera = engine::SceneObject::create("Camera");
            camera.transform().setPosition({0, 2, -8});
            camera.transform().setEulerAngles({10, 30, 0});
            orbit = &camera.addComponent<Vexa_CameraOrbit>();
            orbit->rotationSpeed = rotationSpeed;
            if (withTarget) orbit->target = &car;
            target = &car;
        });
        // Cleared before the first frame, so that the error counts in the tests include anything
        // logged while the camera starts.
        engine::Log::clear();
        frame();  // the camera starts and takes its orbit pose
    }
    void frame() { rt.frame(1.0 / 60.0); }
    engine::Transform& camera() const { return orbit->transform(); }
    // Euler angles are read back as 0 to 360, so a pitch of -20 arrives as 340. Mapping values
    // above 180 to negative ones makes them comparable with the limits -20 and 80.
    float pitch() const {
        const float x = camera().eulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    float yaw() const { return camera().eulerAngles().y; }
    // The camera is placed about 10.25 from the car, so a reading of 10 after build() comes from
    // the orbit pose and not from the placement.
    float radius() const {
        return (camera().position() - target->transform().position()).magnitude();
    }

    engine::Runtime rt;
    engine::InputState& input = rt.service<engine::InputState>();
    Vexa_CameraOrbit* orbit = nullptr;
    engine::SceneObject* target = nullptr;
};

TEST_F(Showroom, AFingerDragNeverTakesThePitchOutOfItsLimits) {
    build(true);
    float lowest = pitch(), highest = pitch();
    Vector2 finger{600, 300};
    input.touchBegin(0, finger);
    frame();
    // Twenty steps of 60 px make 1200 px each way, enough to run into both limits. The extremes
    // are compared for near equality, which proves that each limit is reached as well as never
    // passed.
    for (float step : {-60.0f, 60.0f}) {  // down raises the pitch, up lowers it
        for (int i = 0; i < 20; ++i) {
            finger.y += step;
            input.touchMove(0, finger);
            frame();
            EXPECT_TRUE(Vexa_CameraOrbit::isDrag);
            lowest = std::min(lowest, pitch());
            highest = std::max(highest, pitch());
        }
    }
    EXPECT_NEAR(highest, 80, 1e-3f);
    EXPECT_NEAR(lowest, -20, 1e-3f);
    EXPECT_NEAR(radius(), 10, 1e-4f);
}

TEST_F(Showroom, PinchingKeepsTheRadiusBetweenThreeAndEight) {
    build(true);
    EXPECT_NEAR(radius(), 10, 1e-4f);
    Vector2 a{500, 360}, b{700, 360};
    input.touchBegin(0, a);
    input.touchBegin(1, b);
    frame();
    EXPECT_NEAR(radius(), 10, 1e-4f);  // the default holds until the first pinch
    float lowest = 100, highest = 0;
    // The spread is the change in finger distance per frame, half of it given to each finger.
    // Fifteen frames widen the gap from 200 to 500 px and end at radius 8; fifteen more narrow it
    // back to 200 px and end at 3.
    for (float spread : {20.0f, -20.0f}) {
        for (int i = 0; i < 15; ++i) {
            a.x -= spread / 2;
            b.x += spread / 2;
            input.touchMove(0, a);
            input.touchMove(1, b);
            frame();
            EXPECT_FALSE(Vexa_CameraOrbit::isDrag);
            lowest = std::min(lowest, radius());
            highest = std::max(highest, radius());
        }
        EXPECT_NEAR(radius(), spread > 0 ? 8 : 3, 1e-4f);
    }
    EXPECT_GE(lowest, 3 - 1e-4f);
    EXPECT_LE(highest, 8 + 1e-4f);
}

TEST_F(Showroom, AVerticalSwipeEndsFollowingAtReleaseAndADiagonalOneJustAfter) {
    build(true);
    for (float dx : {0.0f, 4.0f}) {
        // Under 5 px sideways: a vertical swipe.
        Vector2 finger{600, 300};
        input.touchBegin(0, finger);
        frame();
        for (int i = 0; i < 3; ++i) {
            // Three moves add up to dx sideways and 60 px vertically. With dx = 4 the swipe is
            // slightly slanted but still below the 5 px threshold, so it must end just as the
            // straight one does.
            finger += Vector2{dx / 3, 20};
            input.touchMove(0, finger);
            frame();
        }
        EXPECT_TRUE(Vexa_CameraOrbit::isDrag);
        input.touchEnd(0, finger);
        frame();
        EXPECT_FALSE(Vexa_CameraOrbit::isDrag) << dx;
        frame();
    }
    // 30 px both ways: following goes on without a finger until the counting runs.
    Vector2 finger{600, 300};
    input.touchBegin(0, finger);
    frame();
    finger += Vector2{30, 30};
    input.touchMove(0, finger);
    frame();
    input.touchEnd(0, finger);
    frame();
    EXPECT_TRUE(Vexa_CameraOrbit::isDrag);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(Vexa_CameraOrbit::isDrag);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

TEST_F(Showroom, EveryGuiEventOfAFrameIsSeen) {
    build(false);
    input.mouseMove({400, 400});
    input.mouseDown(engine::MouseButton::left);
    frame();
    EXPECT_TRUE(Vexa_CameraOrbit::isMousePressed);
    // Two drags and the release arrive in one frame: the drags start following, the release
    // (under 5 px sideways) ends it.
    input.mouseMove({402, 430});
    input.mouseMove({403, 460});
    input.mouseUp(engine::MouseButton::left);
    frame();
    EXPECT_FALSE(Vexa_CameraOrbit::isMousePressed);
    EXPECT_FALSE(Vexa_CameraOrbit::isDrag);

    // The same diagonally: following until the counting ends it.
    input.mouseDown(engine::MouseButton::left);
    frame();
    input.mouseMove({420, 440});
    input.mouseMove({440, 420});
    // The press was at (403, 460) and the release is at (440, 420), 37 px sideways, so the release
    // does not end following. isDrag can be true here only if the moves queued before the release
    // were handled as well.
    input.mouseUp(engine::MouseButton::left);
    frame();
    EXPECT_TRUE(Vexa_CameraOrbit::isDrag);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(Vexa_CameraOrbit::isDrag);
}

TEST_F(Showroom, ADesktopDragTurnsTheCameraByTheMouseAxes) {
    build(false);
    const float startYaw = yaw(), startPitch = pitch();
    input.mouseMove({400, 400});
    input.mouseDown(engine::MouseButton::left);
    // The press gets a frame of its own. The expected totals come from the four later moves alone,
    // so the jump to (400, 400) must not turn the camera.
    frame();
    for (int i = 1; i <= 4; ++i) {
        input.mouseMove({400.0f + 10.0f * i, 400.0f - 5.0f * i});
        frame();
    }
    // "Mouse X" 1 and "Mouse Y" −0.5 a frame: 5° of yaw and 1.2° of pitch a frame.
    EXPECT_NEAR(yaw() - startYaw, 20, 1e-3f);
    EXPECT_NEAR(pitch() - startPitch, 4.8f, 1e-3f);
}

TEST_F(Showroom, WithRotationSpeedZeroTheIdleCameraStandsStill) {
    build(false, 0);
    const Vector3 still = camera().position();
    for (int i = 0; i < 30; ++i) frame();
    // Compared exactly, not within a tolerance: an idle camera may not drift even by rounding.
    EXPECT_EQ(camera().position(), still);
    EXPECT_NEAR(radius(), 10, 1e-4f);
}

TEST_F(Showroom, IdleTheCameraTurnsByRotationSpeedTimesTheYawGain) {
    build(false, 2);
    const float before = yaw();
    // Each frame adds 2 × 250 × 0.02 / 60, about 0.167°. The tolerance below is wider than
    // elsewhere because sixty such float steps accumulate rounding.
    for (int i = 0; i < 60; ++i) frame();
    // 2 × (1 s × 250 × 0.02) over a second.
    EXPECT_NEAR(yaw() - before, 10, 1e-2f);
    EXPECT_NEAR(radius(), 10, 1e-4f);
}

// The rotation speed of 5 would turn a camera that had a target. Without one the placed position
// must survive the first frame in build() as well as the thirty that follow, and no error may be
// logged.
TEST_F(Showroom, WithoutATargetTheCameraDoesNotMove) {
    build(false, 5, false);
    const Vector3 placed{0, 2, -8};
    EXPECT_EQ(camera().position(), placed);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(camera().position(), placed);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

}  // namespace
