// The drift pad's HUD, built from its panel file: the speed readout follows the car and the
// scorer's labels sit on the HUD canvas, so a player sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTestInput.h"
#include "game/level/DriftManager.h"
#include "game/progress/NumberDisplay.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "scenes/DriftPadScene.h"
#include "scenes/ScriptedDrift.h"

namespace {

// Neither lookup is checked, so the object must exist and carry a TextLabel. The returned
// reference points into the label and follows its later changes.
const std::string& textOf(const engine::Runtime& rt, const char* name) {
    return rt.find(name)->getComponent<engine::TextLabel>()->text;
}

TEST(DriftPadHud, TheSpeedReadoutShowsTheCarsSpeedInWholeKilometresPerHour) {
    engine::Runtime rt;
    const scenes::DriftPad pad = scenes::assembleDriftPad();
    engine::UiTestInput ui(rt);
    ui.runFrames(30);
    // Checked before the gas is touched, so the readout is shown to start from rest.
    EXPECT_EQ(textOf(rt, "SpeedText"), "0");
    ui.hold("GasButton", 3.0);
    // Read straight after the hold with no frame between, so the label and the controller describe
    // the same moment. At 47.6 km/h the label must say 48.
    const float kmh = pad.car.controller->speed;
    EXPECT_GT(kmh, 30.0f);
    EXPECT_EQ(textOf(rt, "SpeedText"), std::to_string(std::lround(kmh)));
}

TEST(DriftPadHud, TheScorersLabelsAreOnTheHudCanvasAndShowTheBankedDrift) {
    engine::Runtime rt;
    const scenes::ScriptedDriftReport report = scenes::runScriptedDrift();  // builds the pad
    // Without banked points the next check could pass on a label that never left zero.
    ASSERT_GT(report.pointsBanked, 0.0f);
    EXPECT_EQ(textOf(rt, "TotalDriftScoreText"), game::floorText(report.pointsBanked));

    const game::DriftManager& scorer = *rt.findObjectOfType<game::DriftManager>();
    for (const engine::Ref<engine::TextLabel>* label :
         {&scorer.driftScoreText, &scorer.driftFactorText, &scorer.totalDriftScoreText}) {
        ASSERT_TRUE(*label);
        // Searches up through the parents, since a label can exist and hold the right text yet
        // hang outside the canvas.
        const auto* canvas = (*label)->sceneObject().getComponentInParent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr) << (*label)->name();
        EXPECT_EQ(canvas->name(), "DriftHud");
    }
    // Read after the run has ended, when the menu should have been switched off again.
    EXPECT_EQ(scorer.driftScoreMenu->name(), "DriftScoreMenu");
    EXPECT_FALSE(scorer.driftScoreMenu->activeSelf()) << "the drift display closes with the drift";
}

}  // namespace
