// The level controller in a running level: its labels, the banking of coins, the buttons by
// key, the free-coin box, leaving and restarting, driving after a win or a fail.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Timeline.h"
#include "game/level/DriftManager.h"
#include "game/level/GameManager.h"
#include "game/level/LapsComplete.h"
#include "game/progress/ProgressKeys.h"
#include "tests/scenes/LevelFixture.h"

namespace {

using game::keys::BestScore;
using game::keys::TotalScore;
using Texts = std::vector<std::string>;

// Reads the labels in groups, so that one comparison covers a whole group and a failure prints all
// its texts.
class LevelController : public level_test::LevelFixture {
protected:
    // Three labels of the win panel, then the same three of the fail panel. Both panels are filled
    // whichever way the level ends.
    Texts balanceLabels() const {
        return {text("TotalScore_Complete"),       text("Total_Score_Complete"),
                text("TotalScore_completeHeader"), text("TotalScore_Fail"),
                text("Total_Score_Fail"),          text("TotalScore_FailHeader")};
    }
    Texts bestLabels() const { return {text("BestScore_Complete"), text("BestScore_Fail")}; }
    Texts earnedLabels() const { return {text("EarnedCoins_Complete"), text("EarnedCoins_Fail")}; }
    // The order matters: BankingCase::inPlay lists its texts in the same one.
    Texts inPlayLabels() const {
        return {text("_TotalScore"), text("_BestScore"), text("TotalScore_PauseHeader")};
    }
    // As the lap counter does when the last lap is driven.
    void completeLaps() { laps->OnLapsCompletion.fire(); }
};

// The one test here that starts without laterLevel(), so the store holds nothing when the level
// begins.
TEST_F(LevelController, TheFirstLevelOnAFreshStoreShowsTheStartingBalanceAndNoBest) {
    startLevel();
    // A missing balance shows as the starting 10000, but a missing best score shows as an empty
    // label, not as 0.
    EXPECT_EQ(inPlayLabels(), (Texts{"10000", "", "10000"}));
    EXPECT_EQ(bestLabels(), (Texts{"", ""}));
    EXPECT_EQ(store->getString(game::keys::StartCount), "shown");
    EXPECT_TRUE(open("Score_panel"));
    for (const char* panel : {"crossad", "PausePanel", "MissionWinPanel", "LevelFailPanel"})
        EXPECT_FALSE(open(panel)) << panel;
    // The number in the event is not the scene index: this level reports 3, while the tests below
    // find it running as scene 1.
    EXPECT_EQ(analytics(), (Texts{"level_start 3"}));
    EXPECT_EQ(errors(), 0u);
}

struct BankingCase {
    const char* name;
    // Empty means that the key is absent from the store, which is not the same as a stored 0.
    std::optional<float> storedBefore, bestBefore;  // coins in the store before the level
    int earned;                                     // coins of the level when it ends
    bool won;
    Texts inPlay;         // _TotalScore, _BestScore, TotalScore_PauseHeader: as at the start
    std::string total;    // all six balance labels
    std::string best;     // both best labels; "-" when left as they were
    float storedBalance;  // coins
    float storedBest;     // coins
};

class Banking : public LevelController, public ::testing::WithParamInterface<BankingCase> {};

TEST_P(Banking, TheEndBanksTheCoinsOnceAndFillsBothPanels) {
    const BankingCase& c = GetParam();
    laterLevel();
    // Written before the level starts, because the in-play labels take their texts from the store
    // at the start.
    if (c.storedBefore) store->setFloat(TotalScore, *c.storedBefore);
    if (c.bestBefore) store->setFloat(BestScore, *c.bestBefore);
    startLevel();
    runSeconds(1);
    // Set on the running level, so the sum to bank is exactly the case's own.
    game::DriftManager::earnedCoin = c.earned;
    // Marks what the end leaves alone.
    manager().BestScore_Complete->text = "-";
    manager().BestScore_Fail->text = "-";

    if (c.won) {
        completeLaps();
    } else {
        manager().LevelFail();
    }
    // The level runs on for many frames after its end, so banking repeated in each frame would
    // show: 10000 + 500 must stay 10500 and not grow to 11000.
    runSeconds(0.5);

    EXPECT_TRUE(open(c.won ? "MissionWinPanel" : "LevelFailPanel"));
    EXPECT_FALSE(open(c.won ? "LevelFailPanel" : "MissionWinPanel"));
    EXPECT_FALSE(open("Score_panel"));
    EXPECT_EQ(inPlayLabels(), c.inPlay);
    // Texts(6, total) is six copies of the same text, one for each balance label.
    EXPECT_EQ(balanceLabels(), Texts(6, c.total));
    EXPECT_EQ(bestLabels(), Texts(2, c.best));
    EXPECT_EQ(earnedLabels(), Texts(2, std::to_string(c.earned)));
    // The fallback of -1 tells a balance that was never written from one of 0.
    EXPECT_EQ(store->getFloat(TotalScore, -1), c.storedBalance);
    // The best score is written even when no coins were earned and there was none before; it is
    // then 0.
    EXPECT_TRUE(store->hasKey(BestScore));
    EXPECT_EQ(store->getFloat(BestScore, -1), c.storedBest);
    EXPECT_EQ(analytics(), (Texts{"level_start 3", c.won ? "level_complete 3" : "level_fail 3"}));
    EXPECT_EQ(errors(), 0u);
}

// The middle cases sit on either side of the best score: earning 500 against a best of 500
// rewrites it, while 499 leaves the stored 500 and the "-" on the labels. Either way the balance
// grows, to 10500 or to 10499.
INSTANTIATE_TEST_SUITE_P(Coins, Banking,
                         ::testing::Values(BankingCase{"NoCoinsOnAFreshStoreWriteTheDefaults",
                                                       {},
                                                       {},
                                                       0,
                                                       true,
                                                       {"10000", "", "10000"},
                                                       "10000",
                                                       "",
                                                       10000,
                                                       0},
                                           BankingCase{"EarningTheBestRewritesIt",
                                                       {},
                                                       500.0f,
                                                       500,
                                                       false,
                                                       {"10000", "500", "10000"},
                                                       "10500",
                                                       "500",
                                                       10500,
                                                       500},
                                           BankingCase{"EarningOneLessLeavesTheBest",
                                                       {},
                                                       500.0f,
                                                       499,
                                                       true,
                                                       {"10000", "500", "10000"},
                                                       "10499",
                                                       "-",
                                                       10499,
                                                       500},
                                           BankingCase{"TheInPlayLabelsKeepTheBalanceOfTheStart",
                                                       5000.0f,
                                                       {},
                                                       120,
                                                       true,
                                                       {"5000", "", "5000"},
                                                       "5120",
                                                       "120",
                                                       5120,
                                                       120}),
                         [](const ::testing::TestParamInfo<BankingCase>& c) {
                             // Used as part of the test's name, so case names may hold only
                             // letters, digits and underscores.
                             return c.param.name;
                         });

// ---- the free-coin box ----------------------------------------------------------------------

struct FreeCoinCase {
    const char* name;
    // "win" and "fail" are events of the level; any other entry is the name of a button to tap.
    std::vector<std::string> before;  // what is tapped or happens before the box opens
    std::string freeCoinButton;
    std::string openAfterNo;
};

class FreeCoinBox : public LevelController, public ::testing::WithParamInterface<FreeCoinCase> {};

TEST_P(FreeCoinBox, NoClosesTheBoxOverTheOnePanelOpen) {
    const FreeCoinCase& c = GetParam();
    laterLevel();
    // Short enough for the "fail" case to run out of time within its 5 s wait; the other cases tap
    // at once.
    startLevel({.levelTime = 4});
    for (const std::string& step : c.before) {
        if (step == "win") {
            completeLaps();
        } else if (step == "fail") {
            // The fail is not called directly: the level's clock runs out, as it does for a
            // player.
            ASSERT_TRUE(runUntilOpen("LevelFailPanel", 5));
            // By then a video has loaded: the end shows it over everything.
            ASSERT_TRUE(open("AdOverlay"));
            // Closed first, since the video lies over the fail panel and its free-coin button.
            tap("AdCloseButton");
        } else {
            tap(step);
        }
    }
    tap(c.freeCoinButton);
    EXPECT_TRUE(open("FreeCoinBox"));
    EXPECT_EQ(rt.timeScale(), 1.0f) << "the box sets time running, also over a pause";

    tap("NoButton");
    EXPECT_FALSE(open("FreeCoinBox"));
    // The box lies over the panel without replacing it, so the panel is still open once the box
    // has gone.
    EXPECT_TRUE(open(c.openAfterNo));
    // Closing the box does not stop time again, even when the pause panel is the one left open.
    EXPECT_EQ(rt.timeScale(), 1.0f);
    EXPECT_EQ(errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, FreeCoinBox,
    ::testing::Values(
        FreeCoinCase{"OverThePausePanel", {"PauseButton"}, "FreeCoinButton_Pause", "PausePanel"},
        FreeCoinCase{"OverTheWinPanel", {"win"}, "FreeCoinButton", "MissionWinPanel"},
        FreeCoinCase{"OverTheFailPanel", {"fail"}, "FreeCoinButton_Fail", "LevelFailPanel"}),
    [](const ::testing::TestParamInfo<FreeCoinCase>& c) { return c.param.name; });

TEST_F(LevelController, TheBoxsWatchButtonPlaysTheRewardedVideo) {
    laterLevel();
    startLevel();
    runSeconds(4);  // the videos have loaded
    tap("PauseButton");
    tap("FreeCoinButton_Pause");
    tap("WatchButton");
    EXPECT_TRUE(open("AdOverlay"));
    // Longer than the rewarded video, which then closes by itself without a tap.
    runSeconds(16);
    EXPECT_FALSE(open("AdOverlay"));
    // The starting 10000 plus a reward of 5000, already in the store although the level has not
    // ended.
    EXPECT_EQ(store->getFloat(TotalScore), 15000.0f);
    EXPECT_EQ(errors(), 0u);
}

// The box lets time run under the pause panel, so the clock can fail the level under it.
TEST_F(LevelController, TheBoxOpenOverPauseAndFailStaysOpen) {
    laterLevel();
    // The clock must run out while the box is open, so the level gets only 3 s.
    startLevel({.levelTime = 3});
    tap("PauseButton");
    tap("FreeCoinButton_Pause");
    ASSERT_TRUE(runUntilOpen("LevelFailPanel", 5));
    // With one panel under it this button closes the box; with both pause and fail open, the tap
    // leaves all three as they are.
    tap("NoButton");
    EXPECT_TRUE(open("FreeCoinBox"));
    EXPECT_TRUE(open("PausePanel"));
    EXPECT_TRUE(open("LevelFailPanel"));
}

// ---- pause and the count-in -----------------------------------------------------------------

TEST_F(LevelController, TheFirstContinueEverResumesTheCountInAndLaterOnesDoNot) {
    laterLevel();
    startLevel();
    // Kept as a reference, so the states below are those of the same timeline throughout the test.
    const engine::Timeline& countIn = *run.startCounting;
    tap("PauseButton");
    EXPECT_TRUE(open("PausePanel"));
    EXPECT_EQ(rt.timeScale(), 0.0f);
    // The count-in is paused itself, besides the time scale going to 0, so setting time running
    // does not by itself resume it.
    EXPECT_EQ(countIn.state(), engine::Timeline::State::Paused);

    tap("ContinueButton");
    EXPECT_FALSE(open("PausePanel"));
    EXPECT_EQ(rt.timeScale(), 1.0f);
    EXPECT_EQ(countIn.state(), engine::Timeline::State::Playing);
    // The first Continue leaves this mark in the store, and the second one below finds it and no
    // longer resumes the count-in.
    EXPECT_EQ(store->getString(game::keys::CountingPlay), "Shown");

    tap("PauseButton");
    tap("ContinueButton");
    EXPECT_EQ(rt.timeScale(), 1.0f);
    EXPECT_EQ(countIn.state(), engine::Timeline::State::Paused) << "paused for this level";
}

TEST_F(LevelController, ContinueInALaterLevelLeavesTheCountInPaused) {
    laterLevel();
    // Stands for a Continue tapped in an earlier level, so even the first one in this level leaves
    // the count-in paused.
    store->setString(game::keys::CountingPlay, "Shown");
    startLevel();
    tap("PauseButton");
    tap("ContinueButton");
    EXPECT_FALSE(open("PausePanel"));
    EXPECT_EQ(rt.timeScale(), 1.0f);
    EXPECT_EQ(run.startCounting->state(), engine::Timeline::State::Paused);
}

// ---- leaving, restarting, the store page ----------------------------------------------------

TEST_F(LevelController, BackToMainMenuOnlyOpensTheCrossPromotionAndCrossaddLeaves) {
    laterLevel();
    startLevel();
    tap("PauseButton");
    // This button opens a panel and does not leave the level; leaving takes the second button, on
    // that panel.
    tap("BackToMainMenuButton_Pause");
    EXPECT_TRUE(open("crossad"));
    runSeconds(0.5);
    // Index 1 is the level and 0 the start scene, which is reached below.
    EXPECT_EQ(rt.activeSceneIndex(), 1) << "the level keeps running";

    // The way back: the panel closes, and the pause panel's button can open it again.
    tap("crossadBackButton");
    EXPECT_FALSE(open("crossad"));
    tap("BackToMainMenuButton_Pause");
    tap("crossaddButton");
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    // The level was left from a pause, so time has to be set running again or the start scene
    // would stand still.
    EXPECT_EQ(rt.timeScale(), 1.0f);
    // One quit, logged on leaving; opening the cross-promotion twice logs nothing.
    EXPECT_EQ(analytics(), (Texts{"level_start 3", "level_quit 3"}));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(LevelController, RaceAgainRestartsTheLevelWithTimeRunning) {
    laterLevel();
    startLevel();
    completeLaps();
    runSeconds(0.5);
    tap("RaceAgainButton");
    // Gives the reloaded level a frame to run before it is looked at.
    ui.runFrames(1);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    // The ended state must not carry over from the level that was just won.
    EXPECT_FALSE(manager().levelEnded());
    EXPECT_FALSE(open("MissionWinPanel"));
    EXPECT_TRUE(open("Score_panel"));

    tap("PauseButton");
    tap("RaceAgainButton_Pause");
    EXPECT_EQ(rt.timeScale(), 1.0f);
    // The first start, the win, the restart after it and the restart from the pause. A restart in
    // mid-level logs neither a quit nor a fail, only another start.
    EXPECT_EQ(analytics(),
              (Texts{"level_start 3", "level_complete 3", "level_start 3", "level_start 3"}));
}

TEST_F(LevelController, RateorchidOpensTheStorePageOfAnotherGame) {
    laterLevel();
    startLevel();
    completeLaps();
    tap("rateorchidButton");
    // Fatal on a mismatch, because the next check reads the first entry.
    ASSERT_EQ(engine::Application::openedAddresses().size(), 1u);
    EXPECT_EQ(engine::Application::openedAddresses()[0],
              "https://store.example.com/app/sideslip-rally");
}

TEST_F(LevelController, KeysAreComparedExactly) {
    laterLevel();
    startLevel();
    // Wrong case, a trailing space, an empty key and a word that is no key: each must be ignored
    // without any effect.
    for (const char* key : {"pause", "PAUSE", "Pause ", "continue", "freecoin", "", "Quit"})
        manager().Buttons(key);
    EXPECT_FALSE(open("PausePanel"));
    EXPECT_FALSE(open("FreeCoinBox"));
    EXPECT_FALSE(open("crossad"));
    EXPECT_EQ(rt.timeScale(), 1.0f);
    // The exact key through the same call does open the panel, so the checks above did not pass
    // merely because calls to Buttons do nothing.
    manager().Buttons("Pause");
    EXPECT_TRUE(open("PausePanel"));
}

// ---- driving after the end ------------------------------------------------------------------

TEST_F(LevelController, AFailedLevelStaysDrivableAndAWonOneDoesNot) {
    // Both endings run through the same steps, so the difference in speed comes from the ending
    // alone. The trace names the ending when a check fails.
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win ? "won" : "failed");
        laterLevel();
        // The failed run needs no further step: its 2 s run out within the 3 s wait. The won run
        // completes its laps at once, before the clock can fail it.
        startLevel({.levelTime = 2});
        if (win) completeLaps();
        ASSERT_TRUE(runUntilOpen(win ? "MissionWinPanel" : "LevelFailPanel", 3));
        // The gas is pressed only after the end panel is open, so the speed measured shows what
        // the car still obeys then.
        holdGas();
        runSeconds(2);
        releaseGas();
        if (win) {
            EXPECT_LT(carSpeed(), 1.0f);
        } else {
            EXPECT_GT(carSpeed(), 15.0f);
        }
        // The on-screen controls are invisible after either ending, also in the failed level where
        // the car still answers to the gas.
        EXPECT_EQ(manager().controlls->alpha, 0.0f);
    }
}

}  // namespace
