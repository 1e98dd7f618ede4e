// The on-screen pedal: its value ramps with the settings' rates while a finger holds it,
// follows a slider when it has one, and lets go when it is disabled or hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/controls/Vexa_UIController.h"

namespace {

using engine::SceneObject;
using game::Vexa_Settings;
using game::Vexa_UIController;

constexpr double fps = 60;

// A 1280 × 720 screen with one pedal in the middle, a plain button or a slider.
struct PedalScene {
    explicit PedalScene(bool withSlider = false, float sensitivity = 3, float gravity = 5) {
        Vexa_Settings::instance = std::make_unique<Vexa_Settings>();
        Vexa_Settings::instance->UIButtonSensitivity = sensitivity;
        Vexa_Settings::instance->UIButtonGravity = gravity;
        rt.assemble([&] {
            SceneObject& canvas = SceneObject::create("Canvas");
            canvas.addComponent<engine::Canvas>();
            SceneObject& o = SceneObject::create("Pedal");
            o.transform().setParent(&canvas.transform(), false);
            auto& rect = o.addComponent<engine::UiRect>();
            rect.size = {300, 100};
            o.addComponent<engine::Image>();
            if (withSlider) {
                slider = &o.addComponent<engine::Slider>();
            } else {
                button = &o.addComponent<engine::Button>();
            }
            pedal = &o.addComponent<Vexa_UIController>();
        });
        ui.runFrames(2);
    }
    engine::Runtime rt;
    engine::UiTestInput ui{rt, fps};
    engine::Button* button = nullptr;
    engine::Slider* slider = nullptr;
    Vexa_UIController* pedal = nullptr;
};

struct Rates {
    float sensitivity;  // 1/s
    float gravity;      // 1/s
};

class PedalRamp : public ::testing::TestWithParam<Rates> {};

TEST_P(PedalRamp, RisesAndFallsAtTheSettingsRatesWithinZeroToOne) {
    const Rates r = GetParam();
    PedalScene scene(false, r.sensitivity, r.gravity);
    float lowest = 0, highest = 0;
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            scene.ui.runFrames(1);
            lowest = std::min(lowest, scene.pedal->input);
            highest = std::max(highest, scene.pedal->input);
        }
    };
    const float perFrameUp = r.sensitivity / fps, perFrameDown = r.gravity / fps;

    scene.ui.press("Pedal");  // the down arrives in the frame's UI step, before the ramp
    EXPECT_TRUE(scene.pedal->pressing);
    EXPECT_NEAR(scene.pedal->input, perFrameUp, 1e-5f);
    run(5);
    EXPECT_NEAR(scene.pedal->input, 6 * perFrameUp, 1e-4f);
    run(static_cast<int>(fps));
    EXPECT_EQ(scene.pedal->input, 1.0f);

    scene.ui.release();
    EXPECT_FALSE(scene.pedal->pressing);
    EXPECT_NEAR(scene.pedal->input, 1 - perFrameDown, 1e-5f);
    run(2);
    EXPECT_NEAR(scene.pedal->input, 1 - 3 * perFrameDown, 1e-4f);
    run(static_cast<int>(fps));
    EXPECT_EQ(scene.pedal->input, 0.0f);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 1.0f);
}

// The shipped rates: full in a third of a second, empty in a fifth; and a slow, heavy pedal.
INSTANTIATE_TEST_SUITE_P(Settings, PedalRamp, ::testing::Values(Rates{3, 5}, Rates{1, 10}));

TEST(Pedal, WithASliderFollowsItWhileHeldAndSpringsBackOnRelease) {
    PedalScene scene(true);
    const engine::Vector2 centre = scene.ui.centreOf("Pedal");
    scene.ui.pressAt(centre + engine::Vector2{75, 0});  // three quarters along
    scene.ui.runFrames(1);
    EXPECT_NEAR(scene.pedal->input, 0.75f, 1e-5f);
    scene.ui.moveTo(centre + engine::Vector2{-150, 0});
    scene.ui.moveTo(centre + engine::Vector2{-120, 0});
    EXPECT_NEAR(scene.pedal->input, 0.1f, 1e-5f);
    scene.ui.release();
    EXPECT_EQ(scene.pedal->input, 0.0f);
    EXPECT_EQ(scene.slider->value(), 0.0f);
}

TEST(Pedal, NotInteractableReadsZeroEvenWhileHeld) {
    PedalScene buttonScene;
    buttonScene.button->interactable = false;
    buttonScene.ui.press("Pedal");
    buttonScene.ui.runFrames(10);
    EXPECT_EQ(buttonScene.pedal->input, 0.0f);
    EXPECT_FALSE(buttonScene.pedal->pressing);
    buttonScene.ui.release();

    PedalScene sliderScene(true);
    sliderScene.ui.press("Pedal");
    sliderScene.slider->interactable = false;
    sliderScene.slider->setValue(0.8f);
    sliderScene.ui.runFrames(1);
    EXPECT_EQ(sliderScene.pedal->input, 0.0f);
    EXPECT_FALSE(sliderScene.pedal->pressing);
    EXPECT_EQ(sliderScene.slider->value(), 0.0f);
}

TEST(Pedal, HiddenUnderTheFingerLetsGoAndStaysReleased) {
    PedalScene scene;
    scene.ui.press("Pedal");
    scene.ui.runFrames(30);
    ASSERT_EQ(scene.pedal->input, 1.0f);
    scene.pedal->sceneObject().setActive(false);
    EXPECT_EQ(scene.pedal->input, 0.0f);
    EXPECT_FALSE(scene.pedal->pressing);
    // Shown again with the finger still down: the down went to the hidden pedal, so it is not
    // held.
    scene.pedal->sceneObject().setActive(true);
    scene.ui.runFrames(5);
    EXPECT_EQ(scene.pedal->input, 0.0f);
    scene.ui.release();
}

}  // namespace
