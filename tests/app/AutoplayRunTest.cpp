// The whole game through the real binary: levels played from the start scene by the autopilot
// (`--autoplay L`), and the fresh-install scenario that buys a car, wins level 1 and goes back
// to the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ContentPaths.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeyTable.h"
#include "game/progress/ProgressKeys.h"
#include "tests/support/GameRun.h"
#include "tests/support/PngRead.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using test::runGame;
using test::TempDirectory;

// The report goes inside the run's own data directory, so it disappears with it and runs can't
// read each other's figures. Extra arguments come last on the command line.
std::string autoplay(int level, const TempDirectory& data, const std::string& extra = {}) {
    return "--headless --autoplay " + std::to_string(level) + " --data-dir " +
           data.path().string() + " --report " + (data.path() / "report.json").string() + " " +
           extra;
}

// Call it only after a run known to have written its report: parsing throws on a file that isn't
// there, which is why the tests check the exit status first.
nlohmann::json report(const TempDirectory& data) {
    std::ifstream in(data.path() / "report.json");
    return nlohmann::json::parse(in);
}

std::string scenario(const char* name) {
    return std::string(SIDESLIP_SCENARIO_DIR) + "/" + name;
}

// Every key of the game's key table the store holds, as "key=value" lines.
std::string storeRows(const fs::path& dataDir) {
    using game::keys::KeyType;
    // Opens the store the game left behind, so the run must be over. Keys that were never set add
    // no row, which makes a key present in just one of two stores show up as a difference.
    engine::ProgressStore store(dataDir);
    std::ostringstream rows;
    auto row = [&](const std::string& key, KeyType type) {
        if (!store.hasKey(key)) return;
        rows << key << '=';
        if (type == KeyType::Int) rows << store.getInt(key);
        if (type == KeyType::Float) rows << store.getFloat(key);
        if (type == KeyType::String) rows << store.getString(key);
        rows << '\n';
    };
    for (const game::keys::KeyEntry& entry : game::keys::keyTable()) {
        if (entry.firstIndex < 0) {
            row(std::string(entry.name), entry.type);
            continue;
        }
        // Indexed keys are stored as the name followed by a number. There is no stored count to
        // ask for, so 64 indices are probed from the first one, and hasKey drops the unused ones.
        for (int i = entry.firstIndex; i < entry.firstIndex + 64; ++i)
            row(std::string(entry.name) + std::to_string(i), entry.type);
    }
    return rows.str();
}

// The analytics lines without their wall-clock stamp.
std::vector<nlohmann::json> analytics(const fs::path& dataDir) {
    std::vector<nlohmann::json> events;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        // The stamp must exist, yet it differs from run to run, so it is checked here and then
        // removed to let whole events be compared.
        EXPECT_TRUE(event.contains("at")) << line;
        event.erase("at");
        events.push_back(event);
    }
    return events;
}

TEST(Autoplay, FromAFreshInstallWinsLevelOneThroughTheMenuAndReportsIt) {
    TempDirectory data;
    // The fatal check on the status that follows keeps the report from being read after a failed
    // run.
    const test::GameRun r = runGame(autoplay(1, data));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("autoplay level 1: won, 3 of 3 laps in "), std::string::npos) << r.out;

    const nlohmann::json figures = report(data);
    EXPECT_TRUE(figures.at("won").get<bool>());
    EXPECT_EQ(figures.at("laps"), figures.at("totalLaps"));
    EXPECT_GT(figures.at("coinsEarned").get<int>(), 0);
    EXPECT_GT(figures.at("drifts").get<int>(), 0);
    EXPECT_EQ(figures.at("balanceBefore").get<float>(), game::keys::DefaultBalance);
    // Ties the payout to the balance: starting from 10000 coins, earning 250 must leave exactly
    // 10250. The store is then checked against the same figure, so the report can't claim coins
    // that weren't saved.
    EXPECT_EQ(figures.at("balanceAfter").get<float>(),
              game::keys::DefaultBalance + figures.at("coinsEarned").get<float>());

    engine::ProgressStore store(data.path());
    EXPECT_EQ(store.getFloat(game::keys::TotalScore), figures.at("balanceAfter").get<float>());
    EXPECT_TRUE(store.hasKey(game::keys::Tutorial)) << "the tutorial was shown and tapped away";
}

TEST(Autoplay, DrawsTheLevelsDriftsAndReportsThem) {
    TempDirectory data;
    const fs::path plot = data.path() / "drifts.png";
    const test::GameRun r = runGame(autoplay(2, data, "--plot " + plot.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json drifts = report(data).at("telemetry").at("drifts");
    EXPECT_FALSE(drifts.empty());
    // A drift listed without samples would have nothing to draw, so each must carry some.
    for (const auto& drift : drifts) EXPECT_FALSE(drift.at("samples").empty());
    EXPECT_EQ(test::readPng(plot).width, 1200) << test::readPng(plot).error;

    // Without a drive there is nothing to plot; the arguments are refused with status 2, apart
    // from the 3 of a locked level and the 4 of a lost one.
    const test::GameRun bad = runGame("--headless --plot " + plot.string());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("--plot goes with --testdrive or --autoplay"), std::string::npos);
}

TEST(Autoplay, ALockedLevelIsBoughtWhenAffordableElseRefusedWithWhy) {
    TempDirectory rich;
    ASSERT_EQ(runGame(autoplay(2, rich)).status, 0);
    const nlohmann::json bought = report(rich);
    // Level 2 starts locked on a fresh store, and the 10000 coins there cover its price. With 300
    // coins earned the balance ends at 10000 - 5000 + 300 = 5300.
    EXPECT_EQ(bought.at("levelPrice").get<float>(), 5000.0f);
    EXPECT_EQ(bought.at("balanceAfter").get<float>(),
              game::keys::DefaultBalance - 5000 + bought.at("coinsEarned").get<float>());

    TempDirectory poor;
    const test::GameRun refused = runGame(autoplay(7, poor));
    // A refusal comes before play, so besides its own status it must leave neither a report nor a
    // purchase.
    EXPECT_EQ(refused.status, 3) << refused.out;
    EXPECT_NE(refused.out.find("level 7 is locked and costs "), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("; the balance is 10000 coins"), std::string::npos) << refused.out;
    EXPECT_FALSE(fs::exists(poor.path() / "report.json"));
    // Levels count from 1 on the command line but from 0 in the store, so level 7 is "level6"
    // here.
    EXPECT_FALSE(engine::ProgressStore(poor.path()).hasKey("level6")) << "nothing was bought";
}

TEST(Autoplay, TheMenuIsBrowsedToAnOwnedCarAndTheLevelFromWhereverTheStoreLeftThem) {
    // The garage opens on a car that is not owned and level selection on the fourth level.
    TempDirectory data;
    {
        // The inner block ends this store's life before the game opens the same directory.
        engine::ProgressStore store(data.path());
        store.setInt(game::keys::CurrentCar, 5);
        store.setInt(game::keys::Propertiespanel, 5);
        store.setInt(game::keys::CurrentLevel, 3);
    }
    const test::GameRun r = runGame(autoplay(1, data));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(report(data).at("level"), 1);
    engine::ProgressStore store(data.path());
    // Both indices count from 0: the run has to move from car 5 back to car 0, and from level
    // index 3 to 0, which is level 1.
    EXPECT_EQ(store.getInt(game::keys::CurrentCar), 0) << "the owned car was chosen";
    EXPECT_EQ(store.getInt(game::keys::CurrentLevel), 0);
}

TEST(Autoplay, ALostLevelExitsFour) {
    // Level 1 with 20 s on the clock: nobody finishes three laps in that.
    TempDirectory data;
    const fs::path content = data.path() / "content";
    // The level is altered in a full copy of the content, so the shipped files stay as they are
    // for the other tests.
    fs::copy(engine::contentDirectory(), content, fs::copy_options::recursive);
    const fs::path track = content / "tracks" / "level1.json";
    std::ifstream in(track);
    // The last two arguments keep exceptions on and skip comments, which plain JSON parsing would
    // reject. The rewritten file has none.
    nlohmann::json level = nlohmann::json::parse(in, nullptr, true, true);  // comments allowed
    in.close();
    level["LevelTime"] = 20;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(track) << level.dump();

    const test::GameRun r = runGame(autoplay(1, data), "SIDESLIP_CONTENT_DIR=" + content.string());
    EXPECT_EQ(r.status, 4) << r.out;
    EXPECT_NE(r.out.find("autoplay level 1: lost, "), std::string::npos) << r.out;
    // Unlike a refused level, a lost one was played and still writes its report.
    EXPECT_FALSE(report(data).at("won").get<bool>());
}

TEST(Autoplay, EveryLevelIsWonInTimeWithCoinsOnAStoreThatAffordsThemAll) {
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // A new directory for each level keeps purchases and winnings from carrying over, so a
        // failure at one level doesn't depend on those before it.
        TempDirectory data;
        {
            engine::ProgressStore store(data.path());
            // A million coins, set before the run, take the price of a locked level out of the
            // question.
            store.setFloat(game::keys::TotalScore, 1e6f);
        }
        const auto start = std::chrono::steady_clock::now();
        const test::GameRun r = runGame(autoplay(level, data));
        // Wall time is only printed, never checked, so a slow machine can't fail the test; the
        // level's limit is held against the reported time instead.
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(r.status, 0) << r.out;
        const nlohmann::json figures = report(data);
        std::printf("[ level    ] %d: %d coins, %.2f s of %d s, %d drifts (%.1f s to run)\n", level,
                    figures.at("coinsEarned").get<int>(), figures.at("time").get<double>(),
                    figures.at("levelTime").get<int>(), figures.at("drifts").get<int>(), wall);
        EXPECT_TRUE(figures.at("won").get<bool>());
        EXPECT_LT(figures.at("time").get<double>(), figures.at("levelTime").get<double>());
        EXPECT_GT(figures.at("coinsEarned").get<int>(), 0);
    }
}

TEST(Autoplay, TheFreshInstallScenarioWinsLevelOneAndGoesBackToTheMenu) {
    TempDirectory data;
    const test::GameRun r = runGame("--headless --script " + scenario("fresh_install_win.json") +
                                    " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("(autoplay): level won, 3 of 3 laps"), std::string::npos) << r.out;
    // The step count is matched exactly, so a step added to or removed from the scenario file
    // needs this text changed too.
    EXPECT_NE(r.out.find("passed: 22 of 22 steps run"), std::string::npos) << r.out;
    std::vector<std::string> events;
    for (const nlohmann::json& event : analytics(data.path()))
        events.push_back(event.at("event").get<std::string>() + " " +
                         std::to_string(event.at("level").get<int>()));
    // Compares the whole list, so an extra, repeated or reordered event fails as well. The quit
    // comes after the completion because the scenario returns to the menu once the level is won.
    EXPECT_EQ(events,
              (std::vector<std::string>{"level_start 1", "level_complete 1", "level_quit 1"}));
    engine::ProgressStore store(data.path());
    // Index 1 is the car the scenario buys; autoplay on a fresh store stays with car 0.
    EXPECT_EQ(store.getInt(game::keys::CurrentCar), 1);
}

TEST(Autoplay, TheSameRunWithTheSameSeedEndsTheSame) {
    struct Run {
        const char* what;
        std::string arguments;  // before --data-dir
    };
    // One case goes through a scripted menu and purchase, the other through autoplay alone, both
    // with the same fixed seed.
    for (const Run& run :
         {Run{"the fresh-install scenario",
              "--headless --seed 7 --script " + scenario("fresh_install_win.json")},
          Run{"autoplay of level 2", "--headless --seed 7 --autoplay 2"}}) {
        SCOPED_TRACE(run.what);
        TempDirectory first, second;
        const auto play = [&](const TempDirectory& data) {
            // Only the data directory differs between the two runs, so the output can match only
            // if it leaves out that path and any wall-clock time.
            return runGame(run.arguments + " --data-dir " + data.path().string());
        };
        const test::GameRun a = play(first);
        const test::GameRun b = play(second);
        ASSERT_EQ(a.status, 0) << a.out;
        ASSERT_EQ(b.status, 0) << b.out;
        EXPECT_EQ(a.out, b.out);
        EXPECT_EQ(storeRows(first.path()), storeRows(second.path()));
        // Two empty stores would also compare equal; requiring one known row proves the runs saved
        // something.
        EXPECT_NE(storeRows(first.path()).find("BestScore_="), std::string::npos);
        EXPECT_EQ(analytics(first.path()), analytics(second.path()));
    }
}

}  // namespace
