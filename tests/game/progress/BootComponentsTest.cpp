/*
 * Runs small scenes frame by frame to check two components: one that asks the runtime to quit on
 * the escape key, and one that shows a hidden object some time after its panel is enabled.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "game/progress/CloseButton.h"
#include "game/progress/ExitDemo.h"

namespace {

TEST(ExitDemo, QuitsInTheFirstFrameTheEscapeKeyIsHeld) {
    engine::Runtime rt;
    engine::SceneObject::create("ExitDemo").addComponent<game::ExitDemo>();
    rt.runFrames(5);
    EXPECT_FALSE(rt.quitRequested());
    rt.service<engine::InputState>().pressKey(engine::KeyCode::escape);
    rt.frame(1.0 / 60);
    EXPECT_TRUE(rt.quitRequested());
}

// Members initialise in order, so the runtime exists before the two objects are created.
struct Reveal : ::testing::Test {
    engine::Runtime rt;
    engine::SceneObject& revealed = engine::SceneObject::create("CloseControl");
    engine::SceneObject& panel = engine::SceneObject::create("Panel");

    void SetUp() override {
        revealed.setActive(false);
        panel.setActive(false);
        panel.addComponent<game::CloseButton>().Ref = revealed;
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one.
    void runSeconds(double s) { rt.runFrames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(Reveal, EachEnableSchedulesOneRevealTwoSecondsOfGameTimeLater) {
    panel.setActive(true);
    runSeconds(0.5);
    panel.setActive(false);
    panel.setActive(true);  // a second opening: a second reveal, counted from now
    // This ends at 1.9 s, before the first reveal at 2.0 s. The next run reaches 2.1 s, and the
    // last one 2.6 s, past the second reveal at 2.5 s.
    runSeconds(1.4);
    EXPECT_FALSE(revealed.activeSelf());
    runSeconds(0.2);
    EXPECT_TRUE(revealed.activeSelf());
    revealed.setActive(false);
    runSeconds(0.5);
    EXPECT_TRUE(revealed.activeSelf());
}

TEST_F(Reveal, APausedGameHoldsTheReveal) {
    panel.setActive(true);
    rt.setTimeScale(0);
    runSeconds(10);
    EXPECT_FALSE(revealed.activeSelf());
    rt.setTimeScale(1);
    runSeconds(2.1);
    EXPECT_TRUE(revealed.activeSelf());
}

}  // namespace
