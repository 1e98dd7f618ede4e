// `--headless --balance` through the built binary, on a slice of two cars and two levels: the
// table, the JSON report, a run repeated on its own paying the same, and the options refused.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace {

using test::GameRun;
using test::runGame;

// A missing or malformed report makes parse throw, so the calling test fails there instead of
// comparing against an empty value.
nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(BalanceRun, DrivesEveryCarOnEveryLevelOfTheSliceAndReportsWhatEachPays) {
    test::TempDirectory dir;
    const auto report = dir.path() / "economy.json";
    const GameRun r = runGame(
        "--headless --balance --balance-cars 0,1 --balance-levels 1,2 "
        "--seed 3 --report " +
        report.string());
    // Stops here on a failed run, because the report may then not exist and parsing it would only
    // hide the program's own output.
    ASSERT_EQ(r.status, 0) << r.out;
    // The leading newlines in the last strings tie them to the start of a row. That way "car 1"
    // with its price 8000 can't be matched in the middle of another line.
    for (const char* line : {"car 0 on level 1: ", "car 0 on level 2: ", "car 1 on level 1: ",
                             "car 1 on level 2: ", "car      level 1   level 2\n",
                             "runs to own each car and level from a fresh start (10000 coins)",
                             "\ncar 1           8000 ", "\nlevel 2         5000 ", "\neverything "})
        EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out;

    const nlohmann::json json = readJson(report);
    EXPECT_EQ(json["cars"], (std::vector<int>{0, 1}));
    EXPECT_EQ(json["levels"], (std::vector<int>{1, 2}));
    EXPECT_EQ(json["seed"], 3);
    EXPECT_EQ(json["videoCoins"], 5000);
    // Cars form the outer loop and levels the inner one, so index 3 is car 1 on level 2. The
    // repeated run below is compared with that entry.
    const std::vector<std::pair<int, int>> order = {{0, 1}, {0, 2}, {1, 1}, {1, 2}};
    ASSERT_EQ(json["runs"].size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const nlohmann::json& run = json["runs"][i];
        EXPECT_EQ(run["car"], order[i].first);
        EXPECT_EQ(run["level"], order[i].second);
        EXPECT_GT(run["coins"].get<float>(), 0) << run;
        EXPECT_TRUE(run["ended"].get<bool>()) << run;
        EXPECT_GT(run["seconds"].get<double>(), 20) << run;
    }
    // A fresh start holds 10000: car 1 (8000) or level 2 (5000) at once, both after a run.
    const nlohmann::json& plan = json["progression"];
    // Index 1 is a place in the slice: car 1 in the car list, level 2 in the level list. Each
    // price fits in 10000 alone, hence 0 runs, but together they cost 13000. The missing 3000 must
    // be earned, hence 1 run for everything, with or without videos.
    EXPECT_EQ(plan["cars"][1]["runs"], 0);
    EXPECT_EQ(plan["levels"][1]["runs"], 0);
    EXPECT_EQ(plan["everythingRuns"], 1);
    EXPECT_EQ(json["progressionWithVideos"]["everythingRuns"], 1);

    // The same run on its own pays the same: nothing of the runs before it carries over.
    const auto alone = dir.path() / "alone.json";
    const GameRun again =
        runGame("--headless --balance --balance-cars 1 --balance-levels 2 --seed 3 --report " +
                alone.string());
    ASSERT_EQ(again.status, 0) << again.out;
    // Compares the whole JSON object, so a field that differs in any way fails the test, not just
    // the coins. Both runs need the same seed for this to hold.
    EXPECT_EQ(readJson(alone)["runs"][0], json["runs"][3]);
    EXPECT_TRUE(contains(again.out, "counted from a fresh start, which drives car 0 on level 1"))
        << again.out;
    // Car 0 and level 1 are outside this slice, so there is no starting point to count from: the
    // output says so and the report leaves the key out.
    EXPECT_FALSE(readJson(alone).contains("progression"));
}

// One command line and a piece of text its error message has to contain. Cases with escaped quotes
// check that the message repeats the rejected value.
struct Refused {
    std::vector<std::string> args;
    std::string mentions;
};

class BalanceOptions : public ::testing::TestWithParam<Refused> {};

TEST_P(BalanceOptions, AreRefusedWithWhatIsWrong) {
    const auto r = app::parseCommandLine(GetParam().args);
    EXPECT_FALSE(r.options);
    EXPECT_TRUE(contains(r.error, GetParam().mentions)) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceOptions,
    ::testing::Values(
        Refused{{"--balance"}, "--balance runs headless"},
        Refused{{"--balance-cars", "0"}, "go with --balance"},
        Refused{{"--headless", "--balance", "--data-dir", "d"}, "its own scratch store"},
        Refused{{"--headless", "--balance", "--balance-cars"}, "--balance-cars needs a list"},
        Refused{{"--headless", "--balance", "--balance-cars", "0,11"},
                "\"0,11\" is not a list of distinct numbers from 0 to 10"},
        Refused{{"--headless", "--balance", "--balance-cars", "2,2"}, "\"2,2\""},
        Refused{{"--headless", "--balance", "--balance-levels", "0"}, "from 1 to 7"},
        Refused{{"--headless", "--balance", "--balance-levels", "1,"}, "\"1,\""}));

// The list is kept as typed, not sorted. It also covers the upper ends of both ranges: car 10 and
// level 7 are accepted, while 11 is refused in the cases above.
TEST(BalanceOptions, AListNamesTheSliceInItsOrder) {
    const auto r = app::parseCommandLine(
        {"--headless", "--balance", "--balance-cars", "10,0,4", "--balance-levels", "7"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->balanceCars, (std::vector<int>{10, 0, 4}));
    EXPECT_EQ(r.options->balanceLevels, (std::vector<int>{7}));
}

}  // namespace
