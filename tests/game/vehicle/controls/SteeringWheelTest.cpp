// The on-screen steering wheel, turned by a finger through the event system.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/controls/Vexa_UISteeringWheelController.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using game::Vexa_Settings;
using game::Vexa_UISteeringWheelController;

// A 300-unit wheel in the middle of a 1280 × 720 screen, in the steering-wheel scheme. The
// pointer-event dispatcher is left for the wheel to add.
struct WheelScene {
    WheelScene() {
        Vexa_Settings::instance = std::make_unique<Vexa_Settings>();
        Vexa_Settings::instance->mobileController = Vexa_Settings::MobileController::SteeringWheel;
        rt.assemble([&] {
            SceneObject& canvas = SceneObject::create("Canvas");
            canvas.addComponent<engine::Canvas>();
            SceneObject& o = SceneObject::create("Wheel");
            o.transform().setParent(&canvas.transform(), false);
            rect = &o.addComponent<engine::UiRect>();
            rect->size = {300, 300};
            o.addComponent<engine::Image>();
            o.addComponent<engine::CanvasGroup>();
            wheel = &o.addComponent<Vexa_UISteeringWheelController>();
        });
        ui.runFrames(2);  // set-up happens in the wheel's first update
        centre = ui.centreOf("Wheel");
    }
    // A point `degrees` clockwise from straight up, 100 px from the centre.
    Vector2 onRim(float degrees) const {
        const float a = degrees * engine::math::deg2Rad;
        return centre + Vector2{std::sin(a), std::cos(a)} * 100;
    }
    // Moves the finger round the rim in 10-degree steps, one frame each.
    void turnTo(float& at, float degrees) {
        const float step = degrees > at ? 10.0f : -10.0f;
        while (std::fabs(degrees - at) > 0.01f) {
            at += step;
            ui.moveTo(onRim(at));
        }
    }

    engine::Runtime rt;
    engine::UiTestInput ui{rt};
    engine::UiRect* rect = nullptr;
    Vexa_UISteeringWheelController* wheel = nullptr;
    Vector2 centre;
};

// A window made larger (or a phone turned) moves the wheel on screen; it steers from where it is.
TEST(SteeringWheel, SteersFromItsNewCentreAfterTheScreenChanges) {
    WheelScene scene;
    ASSERT_TRUE(engine::Screen::setSize(1920, 1080));
    scene.ui.runFrames(1);
    scene.centre = scene.ui.centreOf("Wheel");
    ASSERT_GT(Vector2::distance(scene.centre, {640, 360}), 100.0f);
    EXPECT_EQ(scene.wheel->steeringWheelCenter, scene.centre);
    float at = 5;
    scene.ui.pressAt(scene.onRim(at));
    scene.turnTo(at, 95);
    EXPECT_NEAR(scene.wheel->steeringWheelAngle, 90, 1e-3f);
    EXPECT_FLOAT_EQ(scene.wheel->input, 0.33f);
}

TEST(SteeringWheel, FollowsTheFingerRoundTheRimUpToItsLimit) {
    WheelScene scene;
    EXPECT_EQ(scene.wheel->steeringWheelCenter, scene.centre);
    float at = 5;
    scene.ui.pressAt(scene.onRim(at));
    EXPECT_TRUE(scene.wheel->isSteeringWheelPressed());
    EXPECT_EQ(scene.wheel->steeringWheelAngle, 0.0f) << "taking hold does not turn the wheel";

    scene.turnTo(at, 95);
    EXPECT_NEAR(scene.wheel->steeringWheelAngle, 90, 1e-3f);
    EXPECT_FLOAT_EQ(scene.wheel->input, 0.33f);  // 90 / 270, to the hundredth
    EXPECT_NEAR(scene.rect->rotation, -90, 1e-3f) << "turned right is clockwise on screen";

    // Past the bottom the finger is left of the centre and its angle from up shrinks again,
    // which keeps turning the wheel the same way.
    scene.turnTo(at, 255);
    EXPECT_NEAR(scene.wheel->steeringWheelAngle, 240, 1e-3f);  // the step across 180 is lost
    scene.turnTo(at, 345);
    EXPECT_EQ(scene.wheel->steeringWheelAngle, 270.0f);
    EXPECT_EQ(scene.wheel->input, 1.0f);

    scene.turnTo(at, 5);  // back the other way, all the way round
    EXPECT_NEAR(scene.wheel->steeringWheelAngle, -60, 1e-3f);
    EXPECT_FLOAT_EQ(scene.wheel->input, -0.22f);
}

TEST(SteeringWheel, TurningTheOtherWayIsNegative) {
    WheelScene scene;
    float at = -5;
    scene.ui.pressAt(scene.onRim(at));
    scene.turnTo(at, -45);
    EXPECT_NEAR(scene.wheel->steeringWheelAngle, -40, 1e-3f);
    EXPECT_FLOAT_EQ(scene.wheel->input, -0.15f);
}

struct ReturnCase {
    float releasedAt;              // degrees
    std::vector<float> angles;     // wheel angle after each frame
    std::vector<float> rotations;  // the image's rotation after each frame
};

class SteeringWheelReturn : public ::testing::TestWithParam<ReturnCase> {};

// A released wheel steps back by 20 degrees a frame; a last step smaller than 20 snaps to
// centre and leaves the image one frame behind.
TEST_P(SteeringWheelReturn, StepsBackByTwentyDegreesAFrame) {
    WheelScene scene;
    const ReturnCase c = GetParam();
    scene.wheel->steeringWheelAngle = c.releasedAt;
    for (std::size_t i = 0; i < c.angles.size(); ++i) {
        scene.ui.runFrames(1);
        EXPECT_NEAR(scene.wheel->steeringWheelAngle, c.angles[i], 1e-4f) << "frame " << i;
        EXPECT_FLOAT_EQ(scene.wheel->input, engine::math::roundHalfEven(c.angles[i] / 2.7f) / 100);
        EXPECT_NEAR(scene.rect->rotation, c.rotations[i], 1e-4f) << "frame " << i;
    }
    scene.ui.runFrames(1);
    EXPECT_NEAR(scene.rect->rotation, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Angles, SteeringWheelReturn,
                         ::testing::Values(ReturnCase{30, {10, 0}, {-10, -10}},
                                           ReturnCase{-45, {-25, -5, 0}, {25, 5, 5}},
                                           ReturnCase{40, {20, 0}, {-20, 0}}));

TEST(SteeringWheel, FingerMovementInsideTheDeadZoneDoesNotTurnIt) {
    WheelScene scene;
    scene.ui.pressAt(scene.centre + Vector2{3, 0});
    for (Vector2 p : {Vector2{0, 4}, Vector2{-3, -3}, Vector2{4, -1}, Vector2{-2, 4}}) {
        scene.ui.moveTo(scene.centre + p);
        EXPECT_EQ(scene.wheel->steeringWheelAngle, 0.0f) << p.x << ", " << p.y;
    }
    scene.ui.moveTo(scene.centre + Vector2{40, 0});  // out of the zone, the wheel is live
    EXPECT_GT(scene.wheel->steeringWheelAngle, 10.0f);
}

TEST(SteeringWheel, ALiftWithoutADragLeavesItHeldUntilADragOnItEnds) {
    WheelScene scene;
    scene.ui.tap("Wheel");
    EXPECT_TRUE(scene.wheel->isSteeringWheelPressed());
    scene.wheel->steeringWheelAngle = 30;
    scene.ui.runFrames(3);
    EXPECT_EQ(scene.wheel->steeringWheelAngle, 30.0f) << "a held wheel does not return";

    scene.ui.drag("Wheel", {0, 20}, 2);
    EXPECT_FALSE(scene.wheel->isSteeringWheelPressed());
    scene.ui.runFrames(2);
    EXPECT_EQ(scene.wheel->steeringWheelAngle, 0.0f);
}

TEST(SteeringWheel, OutsideItsSchemeItDoesNothingAndKeepsItsValues) {
    WheelScene scene;
    float at = 5;
    scene.ui.pressAt(scene.onRim(at));
    scene.turnTo(at, 65);
    scene.ui.release();
    const float angle = scene.wheel->steeringWheelAngle, input = scene.wheel->input;
    Vexa_Settings::instance->mobileController = Vexa_Settings::MobileController::TouchScreen;
    scene.ui.runFrames(3);
    EXPECT_EQ(scene.wheel->steeringWheelAngle, angle);
    EXPECT_EQ(scene.wheel->input, input);
    EXPECT_TRUE(scene.wheel->sceneObject().activeSelf());

    scene.wheel->sceneObject().setActive(false);  // hiding it is what zeroes it
    EXPECT_EQ(scene.wheel->input, 0.0f);
    EXPECT_FALSE(scene.wheel->isSteeringWheelPressed());
}

}  // namespace
