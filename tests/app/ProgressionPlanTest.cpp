// Runs to own each car and level on the best path, on small markets worked out by hand.
#include "app/ProgressionPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using app::Market;
using app::ProgressionPlan;
using Runs = std::vector<std::optional<int>>;

// Cars 0, 1, 2 on level 1 only; car 0 is owned and no coins are held at the start.
Market threeCars(float pays0, float pays1, float pays2, float price1, float price2) {
    Market m;
    m.cars = {0, 1, 2};
    m.levels = {1};
    m.coins = {{pays0}, {pays1}, {pays2}};
    m.carPrices = {0, price1, price2};
    m.carOwned = {true, false, false};
    m.levelPrices = {0};
    m.levelOwned = {true};
    return m;
}

struct Case {
    const char* name;
    Market market;
    float bonusPerRun;
    Runs carRuns;
    std::optional<int> everything;
    std::vector<int> purchaseRuns;
    std::optional<int> longestWait;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Plans : public ::testing::TestWithParam<Case> {};

TEST_P(Plans, FindTheFewestRuns) {
    const Case& c = GetParam();
    const ProgressionPlan plan = ProgressionPlan::plan(c.market, c.bonusPerRun);
    EXPECT_EQ(plan.carRuns, c.carRuns);
    EXPECT_EQ(plan.levelRuns, Runs{0});
    EXPECT_EQ(plan.everythingRuns, c.everything);
    EXPECT_EQ(plan.purchaseRuns, c.purchaseRuns);
    EXPECT_EQ(plan.longestWait, c.longestWait);
}

INSTANTIATE_TEST_SUITE_P(
    Markets, Plans,
    ::testing::Values(
        // Car 2 alone takes 20 runs of car 0; buying car 1 first (2 runs) and driving it (4 runs
        // of 5000) gets there in 6.
        Case{"ABetterCarOnTheWayPaysBack",
             threeCars(1000, 5000, 1000, 2000, 20000),
             0,
             Runs{0, 2, 6},
             6,
             {2, 6},
             4},
        // Car 1 pays nothing more, so the way to car 2 goes straight there: 20 runs, and car 1
        // as well needs 2000 more, two runs later.
        Case{"ACarThatDoesNotPayIsLeftForLast",
             threeCars(1000, 1000, 1000, 2000, 20000),
             0,
             Runs{0, 2, 20},
             22,
             {2, 22},
             20},
        // One video of 1000 after every run doubles what each run brings.
        Case{"AVideoPerRunAddsToEveryRun",
             threeCars(1000, 1000, 1000, 2000, 20000),
             1000,
             Runs{0, 1, 10},
             11,
             {1, 11},
             10},
        // Runs that pay nothing never buy anything, and the search stops at once.
        Case{"NothingEarnedNothingBought",
             threeCars(0, 0, 0, 2000, 20000),
             0,
             Runs{0, std::nullopt, std::nullopt},
             std::nullopt,
             {},
             std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& c) { return c.param.name; });

TEST(ProgressionPlan, ABetterLevelCountsOnlyWithACarOwnedForIt) {
    // Car 1 pays 10000 on level 2 and 1000 elsewhere: neither alone is worth a detour, the pair
    // is. Car 2 costs 20000; 1000 are held at the start.
    Market m;
    m.cars = {0, 1, 2};
    m.levels = {1, 2};
    m.coins = {{1000, 1000}, {1000, 10000}, {1000, 1000}};
    m.carPrices = {0, 2000, 20000};
    m.carOwned = {true, false, false};
    m.levelPrices = {0, 2000};
    m.levelOwned = {true, false};
    m.startBalance = 1000;
    const ProgressionPlan plan = ProgressionPlan::plan(m);
    // One run buys either; 3 runs buy both (4000); two runs of 10000 then reach 20000.
    EXPECT_EQ(plan.carRuns, (Runs{0, 1, 5}));
    EXPECT_EQ(plan.levelRuns, (Runs{0, 1}));
    EXPECT_EQ(plan.everythingRuns, 5);
    EXPECT_EQ(plan.purchaseRuns, (std::vector<int>{1, 3, 5}));
}

TEST(ProgressionPlan, StartingCoinsBuyAtOnceAndAFreeThingCostsNoRun) {
    Market m = threeCars(1000, 1000, 1000, 0, 2500);
    m.startBalance = 2500;
    const ProgressionPlan plan = ProgressionPlan::plan(m);
    EXPECT_EQ(plan.carRuns, (Runs{0, 0, 0}));
    EXPECT_EQ(plan.everythingRuns, 0);
    EXPECT_EQ(plan.longestWait, 0);
}

TEST(ProgressionPlan, RefusesAMarketThatDoesNotAddUp) {
    Market noCarOwned = threeCars(1, 1, 1, 1, 1);
    noCarOwned.carOwned = {false, false, false};
    Market shortRow = threeCars(1, 1, 1, 1, 1);
    shortRow.coins[1].clear();
    Market missingPrice = threeCars(1, 1, 1, 1, 1);
    missingPrice.carPrices.pop_back();
    for (const Market* m : {&noCarOwned, &shortRow, &missingPrice})
        EXPECT_THROW(ProgressionPlan::plan(*m), std::invalid_argument);
}

}  // namespace
