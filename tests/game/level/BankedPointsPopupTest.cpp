// The "+N" of a banked drift: it pops up large, settles to its size, fades and goes; a drift
// banked while it shows restarts it with that drift's points; a total that did not grow by a
// whole point (or went back to zero) shows nothing.
#include "game/level/BankedPointsPopup.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "game/level/DriftManager.h"

namespace {

struct Popup : ::testing::Test {
    engine::Runtime rt;
    engine::TextLabel* label = nullptr;
    game::DriftManager* scorer = nullptr;
    game::BankedPointsPopup* popup = nullptr;

    void SetUp() override {
        engine::SceneObject& text = engine::SceneObject::create("BankedPointsText");
        label = &text.addComponent<engine::TextLabel>();
        label->fontSize = 50;
        label->color = engine::Color(0.5f, 1, 0.5f, 1);
        // Only its banked total is read: the scorer itself does not run.
        scorer = &engine::SceneObject::create("Scorer").addComponent<game::DriftManager>();
        scorer->setEnabled(false);
        popup = &engine::SceneObject::create("Hud").addComponent<game::BankedPointsPopup>();
        popup->scorer = scorer;
        popup->label = label;
        rt.frame(1.0 / 60);
    }
    bool shown() const { return label->sceneObject().activeSelf(); }
    void seconds(double s) { rt.runFrames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(Popup, ABankedDriftPopsUpSettlesFadesAndGoes) {
    EXPECT_FALSE(shown());
    scorer->totalDriftScore = 0.7f;  // less than a point
    seconds(0.5);
    EXPECT_FALSE(shown());

    scorer->totalDriftScore = 57.9f;
    rt.frame(1.0 / 60);
    ASSERT_TRUE(shown());
    EXPECT_EQ(label->text, "+57");
    EXPECT_GT(label->fontSize, 70) << "appears large";
    seconds(0.3);
    EXPECT_FLOAT_EQ(label->fontSize, 50);
    EXPECT_FLOAT_EQ(label->color.a, 1);
    seconds(1.2);
    EXPECT_LT(label->color.a, 0.9f) << "fading";
    EXPECT_GT(label->color.a, 0.1f);
    EXPECT_FLOAT_EQ(label->color.g, 1) << "keeps its colour as it fades";
    seconds(0.5);
    EXPECT_FALSE(shown());
}

TEST_F(Popup, ASecondDriftRestartsItWithItsOwnPointsAndAResetShowsNothing) {
    scorer->totalDriftScore = 40.2f;
    seconds(1.0);
    scorer->totalDriftScore = 65.1f;
    rt.frame(1.0 / 60);
    EXPECT_EQ(label->text, "+25");
    seconds(1.5);
    EXPECT_TRUE(shown()) << "shown for its full time from the second drift";
    seconds(1.0);
    EXPECT_FALSE(shown());

    scorer->totalDriftScore = 0;  // a new level
    seconds(0.5);
    EXPECT_FALSE(shown());
    scorer->totalDriftScore = 3.5f;
    rt.frame(1.0 / 60);
    EXPECT_EQ(label->text, "+3");
}

}  // namespace
