/*
 * Runs the game with command line arguments on scenario files and checks its exit status, its
 * output and the store it leaves behind. scenario() and script() put the arguments together. Each
 * test has a new data directory, which it can open again after the run to read what was saved.
 */
#include "app/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/store/ProgressStore.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace {

using test::runGame;

std::string scenario(const char* name) {
    return std::string(SIDESLIP_SCENARIO_DIR) + "/" + name;
}

std::string script(const std::string& file, const test::TempDirectory& data) {
    return "--headless --script " + file + " --data-dir " + data.path().string();
}

TEST(ScriptRun, RunsAScenarioOnAPreparedStoreAndKeepsWhatItWrote) {
    test::TempDirectory data;
    const test::GameRun r = runGame(script(scenario("prepared_store.json"), data));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("prepared_store.json: passed: 3 of 3 steps run, 30 frames, 0.50 s of "
                         "game time"),
              std::string::npos)
        << r.out;
    // Opened after the run, so the value has to come from the files the game left in the data
    // directory.
    engine::ProgressStore store(data.path());
    EXPECT_EQ(store.getFloat("TotalScore_"), 5000.0f);
}

// Status 2 covers both a file that cannot be parsed and one that cannot be read; only the first
// has a line to name.
TEST(ScriptRun, AScenarioThatCannotRunExitsTwoWithTheFileAndLine) {
    test::TempDirectory data;
    const std::string file = scenario("missing_comma.json");
    const test::GameRun malformed = runGame(script(file, data));
    EXPECT_EQ(malformed.status, 2) << malformed.out;
    EXPECT_NE(malformed.out.find(file + ":4: expected ',' or ']' after an element, found '{'"),
              std::string::npos)
        << malformed.out;

    const test::GameRun missing = runGame(script(scenario("no_such_file.json"), data));
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_NE(missing.out.find("no_such_file.json: cannot read the scenario: no such file"),
              std::string::npos)
        << missing.out;
}

TEST(ScriptRun, DrivesTheDriftPadIntoAScoredDrift) {
    test::TempDirectory data;
    const test::GameRun r = runGame(script(scenario("drift_pad.json"), data));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("passed: 4 of 4 steps run"), std::string::npos) << r.out;
}

// The scenario ends by quitting, so the output names the step that did it, and status 0 shows that
// quitting counts as success.
TEST(ScriptRun, ToursEveryMenuKeyFromAFreshInstallAndQuitsThroughTheQuitQuestion) {
    test::TempDirectory data;
    const test::GameRun r = runGame(script(scenario("menu_tour.json"), data));
    // Any error line would have failed the run (exit 1).
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("the game quit during step 68"), std::string::npos) << r.out;
    engine::ProgressStore store(data.path());
    EXPECT_EQ(store.getInt("wheel"), 3);
    EXPECT_FALSE(store.hasKey("TotalScore_"));
}

}  // namespace
