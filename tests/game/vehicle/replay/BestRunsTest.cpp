// Each level's best run beside the store: kept when it banked more than the one kept, written
// whole, and a kept file that cannot be replayed gives way to a new run.
#include "game/vehicle/replay/BestRuns.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/BuildIdentity.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/vehicle/replay/RunFile.h"
#include "tests/support/TempDirectory.h"

namespace {

// The smallest complete run: one frame of 1/60 s with one physics step, a checkpoint at step 0 and
// the end at step 1. Tests vary only level and coins, so coins alone decide between two runs of a
// level.
game::RunRecording runOf(int level, int coins) {
    game::RunRecording run;
    run.buildHash = engine::buildIdentity().hash;
    run.level = level;
    run.coins = coins;
    run.frames = {{1.0 / 60, 1, 1, {}}};
    run.steps = {{}};
    run.checkpoints = {{0, 7, 0}};
    run.end = {1, 8, 0};
    return run;
}

// The constructor body runs once dir and store exist, and the destructor clears the current store
// before either is destroyed, so no pointer to a dead store remains. dir stands first because
// store is built on its path.
class BestRuns : public ::testing::Test {
protected:
    BestRuns() { engine::ProgressStore::setCurrent(&store); }
    ~BestRuns() override { engine::ProgressStore::setCurrent(nullptr); }
    test::TempDirectory dir;
    engine::ProgressStore store{dir.path()};
};

TEST_F(BestRuns, KeepTheRunThatBankedMostBesideTheStore) {
    EXPECT_EQ(*game::BestRuns::file(3), dir.path() / "best-run-level3.replay");
    // With nothing kept yet, load returns an empty result instead of throwing.
    EXPECT_FALSE(game::BestRuns::load(3));
    EXPECT_FALSE(game::BestRuns::watchable(3));

    EXPECT_TRUE(game::BestRuns::offer(runOf(3, 600)));
    EXPECT_FALSE(game::BestRuns::offer(runOf(3, 600))) << "a tie keeps the first";
    EXPECT_FALSE(game::BestRuns::offer(runOf(3, 120)));
    EXPECT_EQ(game::BestRuns::load(3)->coins, 600);
    EXPECT_TRUE(game::BestRuns::offer(runOf(3, 900)));
    EXPECT_EQ(game::BestRuns::load(3)->coins, 900);
    EXPECT_TRUE(game::BestRuns::watchable(3));
    EXPECT_FALSE(game::BestRuns::watchable(4)) << "each level has its own";
}

TEST_F(BestRuns, AKeptFileThatCannotBeReplayedGivesWayWithAWarning) {
    engine::Log::clear();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // load reads it.
    std::ofstream(*game::BestRuns::file(2)) << "not a run";
    EXPECT_THROW(game::BestRuns::load(2), game::RunFileError);
    EXPECT_FALSE(game::BestRuns::watchable(2));
    // Ten coins are enough, since the unreadable file offers no total to beat.
    EXPECT_TRUE(game::BestRuns::offer(runOf(2, 10)));
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning,
                                 "not a run recording; the new run "
                                 "replaces it"),
              1u);

    // A file of another level under this level's name is refused by name.
    std::filesystem::copy_file(*game::BestRuns::file(2), *game::BestRuns::file(5));
    // Caught by hand because the text matters: the copy still says level 2 inside, and the refusal
    // must name both the file and that level.
    try {
        game::BestRuns::load(5);
        ADD_FAILURE() << "level 2's run was loaded as level 5's";
    } catch (const game::RunFileError& e) {
        EXPECT_NE(std::string(e.what()).find("best-run-level5.replay: holds a run of level 2"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
