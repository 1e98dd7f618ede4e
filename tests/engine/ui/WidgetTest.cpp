/*
 * Drives buttons and sliders with simulated pointer gestures and checks what their callbacks
 * report. Each scene struct extends UiScene, places its widgets in canvas units and subscribes
 * lambdas that record clicks, held changes or slider values in its own members. A test then
 * presses, moves and releases by widget name or canvas point, and compares that record with the
 * widget's own state. The lambdas capture `this`, so a scene has to stay where it was built while
 * input is running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiScene.h"

using engine::Vector2;

namespace {

struct ButtonScene : testing_support::UiScene {
    // The base UiScene is complete before this initialiser runs, so image() can already use its
    // canvas. The default 100×100 size covers x 250 to 350, well clear of "Elsewhere" at 750 to
    // 850.
    engine::Button& button = image("Start", {300, 300}).addComponent<engine::Button>();
    int clicks = 0;
    ButtonScene() {
        image("Elsewhere", {800, 300});
        button.onClick.addCall([this] { ++clicks; });
    }
};

TEST(ButtonClick, ClicksOnUpInsideAfterDownInside) {
    struct Case {
        const char* name;
        std::function<void(ButtonScene&)> gesture;
        int clicks;
    };
    const Case cases[] = {
        {"tap", [](ButtonScene& s) { s.ui.tap("Start"); }, 1},
        {"slide off and lift",
         [](ButtonScene& s) {
             s.ui.press("Start");
             s.ui.moveTo(s.ui.centreOf("Elsewhere"));
             s.ui.release();
         },
         0},
        {"slide off and back",
         [](ButtonScene& s) {
             s.ui.press("Start");
             s.ui.moveTo(s.ui.centreOf("Elsewhere"));
             s.ui.moveTo(s.ui.centreOf("Start"));
             s.ui.release();
         },
         1},
        {"down elsewhere, up on it",
         [](ButtonScene& s) {
             s.ui.press("Elsewhere");
             s.ui.moveTo(s.ui.centreOf("Start"));
             s.ui.release();
         },
         0},
        {"not interactable",
         [](ButtonScene& s) {
             s.button.interactable = false;
             s.ui.tap("Start");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the click count, and the cleared `interactable` flag of
        // the last case, from leaking into another.
        ButtonScene scene;
        c.gesture(scene);
        EXPECT_EQ(scene.clicks, c.clicks);
    }
}

TEST(ButtonClick, IsHeldOnlyWhileAPointerIsDownOnIt) {
    ButtonScene scene;
    scene.ui.press("Start");
    EXPECT_TRUE(scene.button.held());
    scene.ui.release();
    EXPECT_FALSE(scene.button.held());
}

// Two pedal-style buttons that take slides, and a plain button beside them.
struct SlideScene : testing_support::UiScene {
    // Both slide buttons write here, so the order of entries shows that one lets go before the
    // next takes hold.
    std::vector<std::string> changes;
    engine::Button& gas = slideButton("Gas", {200, 200});
    engine::Button& brake = slideButton("Brake", {400, 200});
    engine::Button& plain = image("Plain", {600, 200}).addComponent<engine::Button>();
    int clicks = 0;

    SlideScene() {
        // All three buttons share one counter, so a zero proves that none of them was clicked.
        for (engine::Button* b : {&gas, &brake, &plain}) b->onClick.addCall([this] { ++clicks; });
    }
    engine::Button& slideButton(const std::string& name, Vector2 at) {
        auto& b = image(name, at).addComponent<engine::Button>();
        b.takesSlides = true;
        // `name` is captured by value because the parameter is a reference that may not outlive
        // this call, while the handler runs later.
        b.onHeldChanged.addCall(
            [this, name](bool held) { changes.push_back(name + (held ? " held" : " let go")); });
        return b;
    }
};

TEST(ButtonSlide, AFingerSlidingFromOneSlideButtonOntoAnotherPressesTheOneItIsOn) {
    SlideScene s;
    s.ui.press("Gas");
    s.ui.moveOnto("Brake");
    EXPECT_FALSE(s.gas.held());
    EXPECT_TRUE(s.brake.held());
    s.ui.moveOnto("Plain");  // off onto anything else: the press stays where it is
    EXPECT_TRUE(s.brake.held());
    EXPECT_FALSE(s.plain.held());
    s.ui.moveOnto("Gas");
    s.ui.moveOnto("Brake");
    s.ui.release();  // lifted over the brake, which the up (sent to the gas) does not reach
    EXPECT_FALSE(s.gas.held());
    EXPECT_FALSE(s.brake.held());
    // Two entries come from each crossing between the pedals: press gives "Gas held", the first
    // move "Gas let go" and "Brake held". Passing over Plain adds nothing, and the release adds
    // the final "Brake let go".
    EXPECT_EQ(s.changes,
              (std::vector<std::string>{"Gas held", "Gas let go", "Brake held", "Brake let go",
                                        "Gas held", "Gas let go", "Brake held", "Brake let go"}));
    EXPECT_EQ(s.clicks, 0) << "a click still needs the up over the button the press began on";
}

TEST(ButtonSlide, APressBegunOffTheSlideButtonsPressesNoneOfThem) {
    SlideScene s;
    s.ui.press("Plain");
    s.ui.moveOnto("Gas");
    EXPECT_FALSE(s.gas.held());
    EXPECT_TRUE(s.plain.held());
    s.ui.release();
    EXPECT_TRUE(s.changes.empty());
    EXPECT_FALSE(s.plain.held());
}

TEST(ButtonSlide, AHeldButtonThatGoesAwayLeavesNothingToSlideFrom) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "disabled");
        SlideScene s;
        s.ui.press("Gas");
        if (destroyed) {
            s.rt.destroy(s.gas.sceneObject());
        } else {
            s.gas.sceneObject().setActive(false);
        }
        // The frame lets the removal take effect before the finger moves. In the destroyed case
        // `s.gas` no longer refers to a live button, so only the brake is read afterwards.
        s.ui.runFrames(1);
        s.ui.moveOnto("Brake");
        EXPECT_FALSE(s.brake.held()) << "the finger let go of the gas when it went";
        s.ui.release();
    }
}

struct SliderScene : testing_support::UiScene {
    // 200 units wide and centred on x = 640, so the track runs from 540 to 740.
    engine::Slider& slider = image("Gradual", {640, 360}, {200, 20}).addComponent<engine::Slider>();
    std::vector<float> changes;
    SliderScene() {
        slider.minValue = 10;
        slider.maxValue = 20;
        // Puts the slider at its minimum before the handler is added, so `changes` starts empty.
        slider.setValueWithoutNotify(10);
        slider.onValueChanged.addCall([this](float v) { changes.push_back(v); });
    }
};

TEST(SliderValue, FollowsThePointerAlongItsLengthWithinItsRange) {
    SliderScene scene;
    scene.ui.pressAt({690, 360});  // three quarters along
    // (690 - 540) / 200 = 0.75, and 10 + 0.75 × (20 - 10) = 17.5.
    EXPECT_FLOAT_EQ(scene.slider.value(), 17.5f);
    EXPECT_FLOAT_EQ(scene.slider.normalizedValue(), 0.75f);
    scene.ui.moveTo({900, 365});  // past the right end
    EXPECT_FLOAT_EQ(scene.slider.value(), 20);
    scene.ui.moveTo({100, 360});  // past the left end
    EXPECT_FLOAT_EQ(scene.slider.value(), 10);
    scene.ui.release();
    // One entry for the press and one for each move; the release changes no value and so adds
    // none.
    EXPECT_EQ(scene.changes, (std::vector<float>{17.5f, 20, 10}));
}

TEST(SliderValue, SettingClampsAndNotifiesOnlyOnChange) {
    SliderScene scene;
    scene.slider.setValue(25);
    scene.slider.setValue(20);
    scene.slider.setValueWithoutNotify(12);
    EXPECT_FLOAT_EQ(scene.slider.value(), 12);
    // 25 is clamped to 20 and reported, the second 20 is no change, and 12 is set silently, which
    // leaves one entry.
    EXPECT_EQ(scene.changes, (std::vector<float>{20}));
}

TEST(SliderValue, IgnoresThePointerWhenNotInteractable) {
    SliderScene scene;
    scene.slider.interactable = false;
    scene.ui.drag("Gradual", {80, 0});
    EXPECT_FLOAT_EQ(scene.slider.value(), 10);
    EXPECT_TRUE(scene.changes.empty());
}

TEST(SliderValue, ATurnedSliderRunsAlongItsTurnedLength) {
    SliderScene scene;
    // Turned about its centre, the track now runs from y = 260 to 460, so the press at 410 is (410
    // - 260) / 200 = 0.75 along. Unturned, the slider is only 20 high and that point would miss
    // it.
    scene.slider.getComponent<engine::UiRect>()->rotation = 90;  // minimum at the bottom
    scene.ui.pressAt({640, 410});
    EXPECT_FLOAT_EQ(scene.slider.value(), 17.5f);
}

}  // namespace
