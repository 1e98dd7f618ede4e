#pragma once
// How soon a player can own each car and level from a fresh start, given the coins one run of
// each car on each level pays. A player who plays well always drives the best-paying pair of
// car and level they own and buys whatever gets them to the goal soonest: for each car and
// level, the fewest runs after which it can be owned, over every order of purchases (cars
// and levels bought on the way only count when they pay back). Purchases cost no run; a run
// pays the coins of the best pair owned plus any bonus per run (a rewarded video watched
// after every run).
//
// The search keeps, after k runs, the largest balance with which each set of purchases can be
// held; it is exact and costs 2^n per run for n things to buy (16 for the shipped roster).
#include <optional>
#include <vector>

namespace app {

struct Market {
    // The measured slice: roster indices and level numbers (1 …), and what one run pays.
    std::vector<int> cars;
    std::vector<int> levels;
    std::vector<std::vector<float>> coins;  // [car slot][level slot], coins per run
    std::vector<float> carPrices;           // coins, per car slot
    std::vector<float> levelPrices;         // coins, per level slot
    std::vector<bool> carOwned;             // owned on a fresh start, per car slot
    std::vector<bool> levelOwned;           // unlocked on a fresh start, per level slot
    float startBalance = 0;                 // coins
};

struct ProgressionPlan {
    static constexpr int mostRuns = 2000;     // a goal not reached by then counts as never
    static constexpr int mostPurchases = 20;  // things to buy the search takes on

    // Runs after which each car and level can be owned (0: from the start, bought with the
    // starting coins or owned already); nothing when not within mostRuns.
    std::vector<std::optional<int>> carRuns;    // per car slot
    std::vector<std::optional<int>> levelRuns;  // per level slot
    std::optional<int> everythingRuns;          // every car and level of the slice owned
    // Entry k − 1: the fewest runs after which k of the things to buy can be owned together,
    // for as many as can be within mostRuns. A player buying as often as they can buys the
    // k-th thing after that many runs.
    std::vector<int> purchaseRuns;
    // The most runs between one purchase and the next on that way (from the start on), or
    // nothing when something is never reached.
    std::optional<int> longestWait;

    // Throws std::invalid_argument when the lists disagree in length, nothing is owned at the
    // start, or there are more than mostPurchases things to buy.
    static ProgressionPlan plan(const Market& market, float bonusPerRun = 0);
};

}  // namespace app
