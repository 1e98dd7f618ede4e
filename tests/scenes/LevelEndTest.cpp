// How a level ends: by the laps, by the clock, once. The car is driven with the gas pedal
// through the finish lines across the pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/level/DriftManager.h"
#include "game/level/GameManager.h"
#include "game/level/LapsComplete.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "tests/scenes/LevelFixture.h"

namespace {

using Mode = game::Vexa_Recorder::Mode;
using Texts = std::vector<std::string>;

class LevelEnd : public level_test::LevelFixture {};

// The run goes on to 25 s, although the clock would have reached zero at 14 s, so a second win, a
// second banking or a late fail would show in the checks at the end.
TEST_F(LevelEnd, AWinEndsTheLevelOnceWhileTheReplayCrossesTheFinishAgain) {
    laterLevel();
    const int levelTime = 15;
    // The first line is crossed after the recording began, so the replay crosses it too.
    startLevel({.levelTime = levelTime, .totalLaps = 2});
    const float before = store->getFloat(game::keys::TotalScore, game::keys::DefaultBalance);
    holdGas();
    runSeconds(1);
    // A fixed amount makes the banked sum exact: the balance must grow by 120, and banking again
    // at the replayed crossing would make it 240.
    game::DriftManager::earnedCoin = 120;
    // One second has passed, so the wait ends about 13 s in, before the clock of a 15 s level runs
    // out at 14 s.
    ASSERT_TRUE(runUntilOpen("MissionWinPanel", 12));
    releaseGas();

    game::Vexa_Recorder& replay = recorder();
    ASSERT_EQ(replay.mode, Mode::Play);
    // Taken at the win: the playback is expected to use one sample per physics step, so this count
    // is also its length in steps.
    const std::size_t samples = replay.Inputs.size();
    ASSERT_GT(samples, 50u) << "the recording began 6 s after the start";
    const std::uint64_t winStep = rt.physicsStepCount();
    const int lapsAtWin = laps->CurrentLap;
    std::uint64_t playbackSteps = 0;  // until the playback ended
    int lapsDuringReplay = 0;
    while (rt.time() < levelTime + 10) {
        ui.runFrames(1);
        // Zero playbackSteps means the playback has not ended. The lap count is followed until
        // then, so crossings after the playback are not credited to the replay.
        if (playbackSteps == 0 && replay.mode == Mode::Play)
            lapsDuringReplay = laps->CurrentLap - lapsAtWin;
        if (playbackSteps == 0 && replay.mode != Mode::Play)
            playbackSteps = rt.physicsStepCount() - winStep;
    }
    EXPECT_GE(lapsDuringReplay, 1) << "the replayed car crossed the finish line";
    // The crossing did not toggle the playback off: it ran to its last sample.
    EXPECT_NEAR(static_cast<double>(playbackSteps), static_cast<double>(samples), 1.0);
    EXPECT_EQ(replay.mode, Mode::Neutral);

    EXPECT_EQ(store->getFloat(game::keys::TotalScore), before + 120);
    EXPECT_EQ(analytics(), (Texts{"level_start 3", "level_complete 3"}));
    EXPECT_TRUE(open("MissionWinPanel"));
    EXPECT_FALSE(open("LevelFailPanel"));
    EXPECT_NE(text("TimeDisplay"), "00:00") << "the clock stopped at the win";
    EXPECT_EQ(errors(), 0u);
}

TEST_F(LevelEnd, AFailOnTimeIsNotTurnedIntoAWinByCrossingTheLine) {
    laterLevel();
    // The clock starts at 3 s, too short for the car to reach the line at 100 m, where its single
    // lap would win.
    startLevel({.levelTime = 4});
    holdGas();
    runSeconds(1);
    game::DriftManager::earnedCoin = 60;
    ASSERT_TRUE(runUntilOpen("LevelFailPanel", 4));
    const float banked = store->getFloat(game::keys::TotalScore);
    EXPECT_EQ(banked, 10060.0f);

    runSeconds(8);  // still driving: through both lines
    // Shows that the car did reach the line: the one lap needed was counted, so the missing win
    // panel is not for want of a crossing.
    EXPECT_GE(laps->CurrentLap, 1);
    EXPECT_FALSE(open("MissionWinPanel"));
    EXPECT_TRUE(open("LevelFailPanel"));
    EXPECT_EQ(store->getFloat(game::keys::TotalScore), banked);
    EXPECT_EQ(analytics(), (Texts{"level_start 3", "level_fail 3"}));
    // The late recording was stopped with the level: nothing was recorded after the end.
    EXPECT_EQ(recorder().mode, Mode::Neutral);
    EXPECT_TRUE(recorder().Inputs.empty());
    EXPECT_EQ(errors(), 0u);
}

TEST_F(LevelEnd, AThreeLapLevelCompletesOnTheThirdCrossingWithTheLabelAtTwo) {
    laterLevel();
    // Three lines give one lap each on a single straight drive, and the default 90 s keep the
    // clock out of it.
    startLevel({.totalLaps = 3, .finishLines = {60, 100, 140}});
    EXPECT_EQ(text("LapsText"), "0 / 3");
    holdGas();
    Texts labels;
    while (!open("MissionWinPanel") && rt.time() < 15) {
        ui.runFrames(1);
        if (labels.empty() || labels.back() != text("LapsText")) labels.push_back(text("LapsText"));
    }
    EXPECT_TRUE(open("MissionWinPanel"));
    EXPECT_EQ(laps->CurrentLap, 3);
    // The completing lap leaves the label alone: CurrentLap is 3, yet "3 / 3" is not shown.
    EXPECT_EQ(labels, (Texts{"0 / 3", "1 / 3", "2 / 3"}));
    EXPECT_EQ(analytics(), (Texts{"level_start 3", "level_complete 3"}));
}

// ---- the clock ------------------------------------------------------------------------------

TEST_F(LevelEnd, TheClockCountsDownFromOneSecondLessAndFailsAtZero) {
    laterLevel();
    startLevel({.levelTime = 90});
    const double startedAt = rt.time();
    Texts labels{text("TimeDisplay")};
    double failedAt = -1;
    while (failedAt < 0 && rt.time() < 95) {
        ui.runFrames(1);
        if (labels.back() != text("TimeDisplay")) labels.push_back(text("TimeDisplay"));
        if (open("LevelFailPanel")) failedAt = rt.time();
    }
    Texts expected;
    // Builds the label by hand: 89 gives "01:29", 65 gives "01:05" and 9 gives "00:09".
    for (int left = 89; left >= 1; --left) {
        const int s = left % 60;
        expected.push_back("0" + std::to_string(left / 60) + (s < 10 ? ":0" : ":") +
                           std::to_string(s));
    }
    expected.push_back("00:00");
    EXPECT_EQ(labels, expected);
    // A 90 s level starts its clock at 89, so it fails 89 s after the start; two frames, about
    // 0.033 s, are allowed.
    EXPECT_NEAR(failedAt - startedAt, 89.0, 2 / fps);
    EXPECT_EQ(analytics(), (Texts{"level_start 3", "level_fail 3"}));
}

TEST_F(LevelEnd, APauseOfTenSecondsDelaysTheFailByTenSeconds) {
    laterLevel();
    startLevel({.levelTime = 4});
    // Unscaled time, since game time is held during the pause and would hide the delay.
    const double startedAt = rt.unscaledTime();
    runSeconds(1);
    tap("PauseButton");
    const double pausedAt = rt.unscaledTime();
    const std::string shown = text("TimeDisplay");
    runSeconds(10);
    EXPECT_EQ(text("TimeDisplay"), shown);
    EXPECT_FALSE(open("LevelFailPanel"));
    tap("ContinueButton");
    const double pause = rt.unscaledTime() - pausedAt;
    ASSERT_TRUE(runUntilOpen("LevelFailPanel", 5));
    EXPECT_NEAR(rt.unscaledTime() - startedAt, 3 + pause, 2 / fps);
}

TEST_F(LevelEnd, ALevelTimeOfOneFailsAtOnceAndBanksWithoutAnError) {
    laterLevel();
    // One second less than 1 leaves zero, so the fail comes within startLevel, before the test
    // runs a frame of its own.
    startLevel({.levelTime = 1});
    EXPECT_EQ(text("TimeDisplay"), "00:00");
    EXPECT_TRUE(open("LevelFailPanel"));
    EXPECT_TRUE(store->hasKey(game::keys::TotalScore));
    EXPECT_EQ(text("TotalScore_Fail"), "10000");
    // Passes the 6 s mark at which a running level would begin its recording.
    runSeconds(7);
    EXPECT_EQ(recorder().mode, Mode::Neutral);
    EXPECT_TRUE(recorder().Inputs.empty()) << "no recording after the end";
    EXPECT_EQ(analytics(), (Texts{"level_start 3", "level_fail 3"}));
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
