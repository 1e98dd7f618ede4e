// Each level's best run, recorded while the waypoint driver wins the level and watched again
// from level selection's "watch best run": the replay matches the recording at every checkpoint
// and at the end, earns the coins the run banked and banks nothing itself; a file changed by one
// input or recorded by another build is caught and named.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/ui/LineGraph.h"
#include "game/level/AIVehicle.h"
#include "game/level/DriftManager.h"
#include "game/level/DriftTelemetry.h"
#include "game/level/GameManager.h"
#include "game/level/RunPlayback.h"
#include "game/level/RunRecorder.h"
#include "game/level/WaypointDriver.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "game/vehicle/replay/BestRuns.h"
#include "game/vehicle/replay/RunFile.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/BuildScenes.h"
#include "scenes/GhostCar.h"
#include "scenes/LevelScene.h"
#include "scenes/StartScene.h"
#include "scenes/TrackDescription.h"
#include "tests/scenes/LevelFixture.h"

namespace {

namespace keys = game::keys;

// Fixture for the cycle of playing, keeping and watching a run. playLevel leaves a best-run file
// behind; watchLevel opens the same level on that file; playBack drives the frames until the
// replay ends or diverges. fileBytes and writeBest reach the file directly, so a test can swap in
// altered bytes between the two halves.
class BestRun : public level_test::LevelFixture {
protected:
    // Plays level `level` with the waypoint driver until it ends, and a few frames more; the
    // first level ever played starts under the tutorial, which a tap sends away.
    void playLevel(int level, bool firstEver = false) {
        // Loaded only for LevelTime, which bounds the wait for the level's end below.
        const auto track =
            scenes::TrackDescription::load(engine::contentPath(scenes::levelTrackFile(level)));
        // Has to come before the scene loads, since the level decides on its tutorial as it
        // starts.
        if (!firstEver) laterLevel();
        startLevelScene(level);
        if (firstEver) {
            ui.runFrames(20);
            EXPECT_TRUE(open("tutorial_button"))
                << "the first level ever starts under the tutorial";
            tap("tutorial_button");
        }
        rt.assemble([&] {
            // The driver takes its route from the player car's own AIVehicle nodes, so the scene
            // must be loaded and its vehicle active before this runs.
            auto& driver =
                engine::SceneObject::create("TestDriver").addComponent<game::WaypointDriver>();
            driver.waypoints = game::Vexa_SceneManager::Instance()
                                   ->activePlayerVehicle->getComponent<game::AIVehicle>()
                                   ->nodes;
        });
        // The limit is counted in runtime time from here, not from the scene's load. Running into
        // it leaves the level unended, which callers notice through the result they assert.
        const double start = rt.time();
        while (!game::GameManager::instance->levelEnded() && rt.time() - start < track.LevelTime)
            ui.runFrames(1);
        // Callers read the kept file and the result panel straight after this returns, so the
        // frames that follow the level's end belong to playing it.
        ui.runFrames(3);
    }
    // As the result panel's home button leaves the level.
    void backToMenu() {
        // The time scale is set on the runtime and not on a scene, so a value left by the level's
        // end would carry over into the menu.
        rt.setTimeScale(1);
        rt.loadSceneNow(scenes::startSceneIndex);
        ui.runFrames(5);
        // The interstitial that the level's end asked for shows over the menu.
        if (rt.find("AdOverlay")) tap("AdCloseButton");
    }
    // Back to the menu, then the level as "watch best run" opens it.
    void watchLevel(int level) {
        backToMenu();
        // Both globals are set after the menu has loaded and before the level does, because the
        // level reads them while it opens. The level number doubles as its scene index.
        game::watchBestRun = true;
        game::selectedLevel = level;
        rt.loadSceneNow(level);
    }
    // Looked up afresh at every call, since each scene load replaces the object. Null means that
    // the level opened to be played, not watched.
    game::RunPlayback* playback() const { return rt.findObjectOfType<game::RunPlayback>(); }
    // Runs frames while the playback plays, for at most `frames`.
    void playBack(std::size_t frames) {
        // The cap keeps a stalled replay from looping forever; the state check after the call then
        // fails instead.
        for (std::size_t i = 0; i < frames && playback() && !playback()->finished(); ++i)
            ui.runFrames(1);
    }
    // Binary mode keeps the bytes exactly as stored, which the byte-by-byte comparison with a
    // fresh encoding relies on.
    std::string fileBytes(int level) const {
        std::ifstream in(*game::BestRuns::file(level), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void writeBest(int level, const std::string& bytes) const {
        // The write returns something true on failure. ASSERT leaves only this helper, so the
        // calling test goes on after a failed write.
        ASSERT_FALSE(engine::writeFileAtomically(*game::BestRuns::file(level), bytes));
    }
};

class BestRunOfEveryLevel : public BestRun, public ::testing::WithParamInterface<int> {};

TEST_P(BestRunOfEveryLevel, TheWonRunIsKeptAndWatchedExactlyWithoutBankingAgain) {
    const int level = GetParam();
    playLevel(level);
    ASSERT_EQ(game::GameManager::instance->result(), game::GameManager::Result::Won);
    // Taken before the level is watched: earnedCoin is static and the replay earns into it again,
    // while the balance and the events must come out of the replay unchanged.
    const int coins = game::DriftManager::earnedCoin;
    const float balance = store->getFloat(keys::TotalScore);
    const auto events = analytics();

    const auto run = game::BestRuns::load(level);
    ASSERT_TRUE(run) << "no best run kept for level " << level;
    EXPECT_EQ(run->outcome, game::RunRecording::Outcome::Won);
    EXPECT_EQ(run->coins, coins);
    EXPECT_GT(coins, 0);
    // The win panel plots the run's drifts.
    const auto& drifts = rt.findObjectOfType<game::DriftTelemetry>()->drifts();
    // The plot and the drifts belong to the played level's scene, so they are checked before
    // watchLevel loads another one and destroys them.
    const auto* plot = rt.find("MissionWinDriftPlot")->getComponent<engine::LineGraph>();
    ASSERT_TRUE(plot);
    EXPECT_FALSE(drifts.empty());
    EXPECT_EQ(plot->spans.size(), drifts.size());
    ASSERT_EQ(plot->lines.size(), 4u) << "slip angle, speed, multiplier, points";
    EXPECT_EQ(plot->lines[1].runs.size(), drifts.size());

    // The count is rounded up, so a last part of a second has its checkpoint too: 42.3 s needs 43,
    // exactly 42 s needs 42.
    const double seconds = run->seconds(run->end.step);
    EXPECT_EQ(run->checkpoints.size(), static_cast<std::size_t>(std::ceil(seconds)))
        << "one a second";

    watchLevel(level);
    ASSERT_TRUE(playback()) << "the level was not opened in watch mode";
    EXPECT_EQ(text("ReplayStatusText"), "WATCHING THE BEST RUN");
    EXPECT_TRUE(open("ReplayStatusText"));
    playBack(run->frames.size() + 10);
    EXPECT_EQ(text("ReplayStatusText"), "END OF THE BEST RUN");
    EXPECT_EQ(playback()->state(), game::RunPlayback::State::Matched) << playback()->divergence();
    EXPECT_EQ(playback()->framesPlayed(), run->frames.size());
    EXPECT_EQ(game::DriftManager::earnedCoin, coins) << "the replay earns what the run banked";
    EXPECT_TRUE(open("MissionWinPanel"));
    // Gives anything that banks late, after the win panel has opened, time to show up in the
    // balance.
    ui.runFrames(30);
    EXPECT_EQ(store->getFloat(keys::TotalScore), balance) << "a watched run banks nothing";
    EXPECT_EQ(analytics(), events) << "nobody played the watched run";
    EXPECT_EQ(errors(), 0u);
}

// The upper bound is exclusive, so this runs levels 1 to 7.
INSTANTIATE_TEST_SUITE_P(Levels, BestRunOfEveryLevel, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });

// The first physics step at or after `from` whose inputs were written in full, not as "the
// same as before".
std::uint32_t changingStep(const game::RunRecording& run, std::uint32_t from) {
    // `from` must be at least 1, because step k is compared with step k - 1. That also frees 0 to
    // mean that no such step was found.
    for (std::uint32_t k = from; k < run.steps.size(); ++k) {
        if (!(run.steps[k] == run.steps[k - 1])) return k;
    }
    return 0;
}

// The frame that runs physics step `step`.
std::size_t frameOfStep(const game::RunRecording& run, std::uint32_t step) {
    // `through` counts the steps run up to the end of frame f. With frames of 1, 0 and 2 steps,
    // step 1 is passed over at totals 1 and 1 and found at 3, in frame 2; a frame without steps is
    // never the answer. A step past the end gives frames.size().
    std::uint32_t through = 0;
    for (std::size_t f = 0; f < run.frames.size(); ++f) {
        through += run.frames[f].steps;
        if (step < through) return f;
    }
    return run.frames.size();
}

TEST_F(BestRun, AFileEditedByOneInputIsRefusedAtThatStepAndARecomputedOneDivergesAfterIt) {
    playLevel(1);
    const std::string original = fileBytes(1);
    const auto run = game::RunFile::decode(original, "best");
    // Encoding must reproduce the file byte for byte, or the first difference found below could
    // lie somewhere other than in the changed input.
    ASSERT_EQ(game::RunFile::encode(run), original);
    // A step stored as a repeat has no float of its own to overwrite, and changing it would alter
    // the layout of the file instead of one value.
    const std::uint32_t step = changingStep(run, static_cast<std::uint32_t>(run.steps.size() / 2));
    ASSERT_GT(step, 0u);

    // One float of one step's inputs changed in place, by the smallest amount.
    game::RunRecording nudged = run;
    nudged.steps[step].steer = std::nextafter(run.steps[step].steer, 2.0f);
    const std::string nudgedBytes = game::RunFile::encode(nudged);
    std::string edited = original;
    // The scan has no bound of its own; it ends because the nudged steer makes the two encodings
    // differ. Only four bytes, the size of a float, are copied, so the record no longer agrees
    // with the checksum stored for it.
    std::size_t at = 0;
    while (original[at] == nudgedBytes[at]) ++at;
    for (std::size_t i = at; i < at + 4; ++i) edited[i] = nudgedBytes[i];
    const std::string where = "frame " + std::to_string(frameOfStep(run, step)) +
                              ", physics step " + std::to_string(step) + ": ";
    try {
        game::RunFile::decode(edited, "best");
        ADD_FAILURE() << "the edited file was read";
    } catch (const game::RunFileError& e) {
        EXPECT_NE(std::string(e.what()).find(where + "the record does not match its checksum"),
                  std::string::npos)
            << e.what();
    }
    writeBest(1, edited);
    EXPECT_FALSE(game::BestRuns::watchable(1)) << "no button for a file that cannot be replayed";

    // The same step steered the other way, written with fresh checksums: the car's state tells.
    game::RunRecording steered = run;
    // The new value is always at least 1 away from the old: 0.4 becomes -1, -0.2 becomes 1 and 0
    // becomes 1. A smaller change might not move the car enough to be noticed.
    steered.steps[step].steer = run.steps[step].steer > 0 ? -1.0f : 1.0f;
    writeBest(1, game::RunFile::encode(steered));
    watchLevel(1);
    ASSERT_TRUE(playback());
    playBack(run.frames.size() + 10);
    // The first checkpoint strictly after the changed step. With one every 50 steps, step 120
    // gives (2 + 1) * 50 = 150; step 100 also gives 150, as the state at 100 comes before that
    // step's input acts.
    const std::uint32_t checked = (step / run.checkpointEvery + 1) * run.checkpointEvery;
    EXPECT_EQ(playback()->state(), game::RunPlayback::State::Diverged);
    EXPECT_NE(playback()->divergence().find("at physics step " + std::to_string(checked) + " ("),
              std::string::npos)
        << playback()->divergence() << " (changed at step " << step << ")";
    EXPECT_FALSE(game::Vexa_SceneManager::Instance()->activePlayerVehicle->canControl)
        << "the car stops where the replay stopped";
    EXPECT_EQ(text("ReplayStatusText"), "REPLAY STOPPED: THE RUN DIFFERS FROM ITS RECORDING");
}

TEST_F(BestRun, LevelSelectionOffersToWatchAKeptRunAndOpensTheLevelPlayingItBack) {
    playLevel(1);
    backToMenu();
    tap("PlayGButton");
    EXPECT_TRUE(open("selectButton"));
    ASSERT_TRUE(open("WatchBestRunButton"));
    // Stepping to a level without a file and back shows that the button follows the level on
    // display, not whether any run exists.
    tap("NextLevelButton");
    EXPECT_FALSE(open("WatchBestRunButton")) << "level 2 has no run kept";
    tap("PrevLevelButton");
    tap("WatchBestRunButton");
    ui.runFrames(1);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    ASSERT_TRUE(playback()) << "the level opened in watch mode";
    // A level holds either a playback or a recorder; the same pair is checked the other way round
    // once START has been tapped.
    EXPECT_FALSE(rt.findObjectOfType<game::RunRecorder>());
    // The recording is not loaded here, so its length is unknown. This is just a generous cap, and
    // playBack stops as soon as the replay finishes.
    playBack(10000);
    EXPECT_EQ(playback()->state(), game::RunPlayback::State::Matched) << playback()->divergence();
    ui.runFrames(30);
    // The overlay may cover the panel, so it is closed before the button beneath is tapped.
    if (rt.find("AdOverlay")) tap("AdCloseButton");
    tap("RaceAgainButton");
    ui.runFrames(1);
    EXPECT_FALSE(playback()) << "racing again from the watched run plays the level";

    // START plays the level again, with the kept run as its ghost.
    backToMenu();
    tap("PlayGButton");
    tap("selectButton");
    ui.runFrames(1);
    EXPECT_FALSE(playback());
    EXPECT_TRUE(rt.findObjectOfType<game::RunRecorder>());
    EXPECT_TRUE(rt.findObjectOfType<scenes::GhostCar>());
    EXPECT_EQ(errors(), 0u);
}

// The recorded run began under the tutorial, its replay does not. A match shows that the wait for
// the tap leaves no trace in what is replayed.
TEST_F(BestRun, ARunUnderTheFirstRunTutorialReplaysWithoutIt) {
    playLevel(1, true);
    const auto run = game::BestRuns::load(1);
    ASSERT_TRUE(run);
    watchLevel(1);
    ASSERT_TRUE(playback());
    EXPECT_FALSE(open("tutorial_button")) << "the tutorial shows in the first level only";
    playBack(run->frames.size() + 10);
    EXPECT_EQ(playback()->state(), game::RunPlayback::State::Matched) << playback()->divergence();
}

TEST_F(BestRun, AFailedRunIsWatchedFailingAndOneClaimingAWinIsCaughtAtItsEnd) {
    laterLevel();
    startLevelScene(3);
    // No waypoint driver is added, so nobody steers the car to a win. The loop gives up after
    // 12,000 frames, and the assertion below then reports a level that never ended.
    for (int i = 0; i < 60 * 200 && !game::GameManager::instance->levelEnded(); ++i)
        ui.runFrames(1);
    ASSERT_EQ(game::GameManager::instance->result(), game::GameManager::Result::Failed);
    ui.runFrames(3);
    const auto run = game::BestRuns::load(3);
    ASSERT_TRUE(run) << "a run that banked nothing is still the level's best when none is kept";
    EXPECT_EQ(run->outcome, game::RunRecording::Outcome::Failed);

    watchLevel(3);
    playBack(run->frames.size() + 10);
    EXPECT_EQ(playback()->state(), game::RunPlayback::State::Matched) << playback()->divergence();
    EXPECT_TRUE(open("LevelFailPanel"));

    // Only the outcome is altered and the file is encoded anew, so it loads, and its inputs and
    // checkpoints still agree with the replay. The lie can come out only when the level ends.
    game::RunRecording claimed = *run;
    claimed.outcome = game::RunRecording::Outcome::Won;
    writeBest(3, game::RunFile::encode(claimed));
    watchLevel(3);
    playBack(run->frames.size() + 10);
    // Frames are counted from 0, so a run of 1200 frames ends in frame 1199.
    EXPECT_EQ(playback()->divergence(),
              "replay of level 3: at the end of the run (frame " +
                  std::to_string(run->frames.size() - 1) +
                  "): the level was failed, the recording's won; the replay stops");
}

TEST_F(BestRun, ARunOfAnotherBuildIsRefusedAndTheLevelIsPlayed) {
    laterLevel();
    // No level is started first in this test, so the scene list is filled by hand before
    // watchLevel loads scenes by index.
    scenes::registerScenes(rt);
    // A recording without steps or frames will do, since the build alone is reason enough to
    // refuse it.
    game::RunRecording other;
    other.buildHash = "0123456789abcdef";
    other.buildDescription = "v0 GNU 1.0 Release [-O3] riscv";
    other.level = 2;
    writeBest(2, game::RunFile::encode(other));
    try {
        game::BestRuns::load(2);
        ADD_FAILURE() << "the run of another build was loaded";
    } catch (const game::RunFileError& e) {
        // The expected text stops before the running build's own hash, which differs from build to
        // build.
        EXPECT_NE(std::string(e.what()).find("recorded by build 0123456789abcdef (v0 GNU 1.0 "
                                             "Release [-O3] riscv); this is build "),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(game::BestRuns::watchable(2));

    watchLevel(2);
    ui.runFrames(2);
    EXPECT_FALSE(playback());
    EXPECT_TRUE(rt.findObjectOfType<game::RunRecorder>()) << "the level is played instead";
    // The direct load and the watchable query above log nothing; the single error comes from
    // opening the level.
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "; the level is played instead"), 1u);
}

}  // namespace
