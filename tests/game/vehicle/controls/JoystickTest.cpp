// The on-screen thumb stick, dragged through the event system.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/controls/Vexa_UIJoystick.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using game::Vexa_UIJoystick;

// A 260-unit stick in the middle of the screen, with a 100-unit handle: its rim is 130 canvas
// units, which is 130 px on a 1280 × 720 screen and 195 px at 1920 × 1080.
struct StickScene {
    explicit StickScene(int screenWidth = 1280, int screenHeight = 720) {
        engine::Screen::setSize(screenWidth, screenHeight);
        rt.assemble([&] {
            SceneObject& canvas = SceneObject::create("Canvas");
            canvas.addComponent<engine::Canvas>();
            SceneObject& background = SceneObject::create("Stick");
            background.transform().setParent(&canvas.transform(), false);
            auto& rect = background.addComponent<engine::UiRect>();
            rect.size = {260, 260};
            background.addComponent<engine::Image>();
            stick = &background.addComponent<Vexa_UIJoystick>();
            stick->backgroundSprite = rect;
            SceneObject& knob = SceneObject::create("Handle");
            knob.transform().setParent(&background.transform(), false);
            handle = &knob.addComponent<engine::UiRect>();
            handle->size = {100, 100};
            knob.addComponent<engine::Image>();  // hit first; the stick above it takes the events
            stick->handleSprite = *handle;
        });
        ui.runFrames(2);
    }

    engine::Runtime rt;
    engine::UiTestInput ui{rt};
    Vexa_UIJoystick* stick = nullptr;
    engine::UiRect* handle = nullptr;
};

struct StickCase {
    int screenWidth, screenHeight;  // px
    Vector2 offset;                 // px from the stick's centre where the finger ends
    Vector2 expected;               // inputVector
};

class JoystickDrag : public ::testing::TestWithParam<StickCase> {};

TEST_P(JoystickDrag, GivesAProportionalVectorInsideTheRimAndAUnitOneBeyond) {
    const StickCase c = GetParam();
    StickScene scene(c.screenWidth, c.screenHeight);
    Vexa_UIJoystick& stick = *scene.stick;
    EXPECT_EQ(stick.joystickPosition, scene.ui.centreOf("Stick"));

    scene.ui.drag("Stick", c.offset, 10, 0, false);
    EXPECT_NEAR(stick.inputHorizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(stick.inputVertical(), c.expected.y, 1e-4f);
    EXPECT_LE(stick.inputVector.magnitude(), 1.0f + 1e-6f);
    EXPECT_NEAR(scene.handle->anchoredPosition.x, c.expected.x * 130, 1e-2f);
    EXPECT_NEAR(scene.handle->anchoredPosition.y, c.expected.y * 130, 1e-2f);

    scene.ui.release();
    EXPECT_EQ(stick.inputVector, Vector2{});
    EXPECT_EQ(scene.handle->anchoredPosition, Vector2{});
}

INSTANTIATE_TEST_SUITE_P(Offsets, JoystickDrag,
                         ::testing::Values(StickCase{1280, 720, {65, 0}, {0.5f, 0}},
                                           StickCase{1280, 720, {0, -130}, {0, -1}},
                                           StickCase{1280, 720, {-300, 400}, {-0.6f, 0.8f}},
                                           StickCase{1920, 1080, {97.5f, -97.5f}, {0.5f, -0.5f}},
                                           StickCase{1920, 1080, {0, 300}, {0, 1}}));

TEST(Joystick, SteersFromWhereItIsAfterTheWindowChanged) {
    StickScene scene;
    engine::Screen::setSize(1920, 1080);  // the stick's centre moves from (640, 360) px
    scene.ui.drag("Stick", {97.5f, 0}, 10, 0, false);
    EXPECT_NEAR(scene.stick->inputHorizontal(), 0.5f, 1e-4f);
    EXPECT_EQ(scene.stick->joystickPosition, scene.ui.centreOf("Stick"));
    scene.ui.release();
}

TEST(Joystick, HiddenUnderTheFingerCentresItself) {
    StickScene scene;
    scene.ui.drag("Stick", {200, 0}, 5, 0, false);
    ASSERT_EQ(scene.stick->inputHorizontal(), 1.0f);
    // Once hidden the stick never hears the finger come up, so it must let go by itself.
    scene.stick->sceneObject().setActive(false);
    EXPECT_EQ(scene.stick->inputVector, Vector2{});
    EXPECT_EQ(scene.handle->anchoredPosition, Vector2{});
    scene.ui.release();
}

}  // namespace
