/*
 * Works out the fewest runs after which each car and level can be owned, by following every
 * affordable set of purchases at once instead of one buying order. A set is a bit mask over the
 * things not owned at the start, and a table holds the most coins that can be left with each set.
 * Each round buys whatever the coins allow, records what has become reachable, then adds one run's
 * pay to every reachable set. It stops when everything is held, nothing earns or the run limit is
 * passed.
 */
#include "app/ProgressionPlan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace app {
namespace {

struct Purchase {
    bool car = false;
    std::size_t slot = 0;
    double price = 0;  // coins
};

// Kept apart from 0, which is a set that can be held with no coins left. Buying never produces a
// negative balance, because the price must be covered first.
constexpr double unreachable = -1;  // no balance: the set of purchases cannot be held

// Runs before any planning because the later code indexes these tables without testing sizes. An
// empty market fails too, as it has no owned car or level.
void check(const Market& m) {
    const std::size_t cars = m.cars.size();
    const std::size_t levels = m.levels.size();
    const auto fail = [](const std::string& what) {
        throw std::invalid_argument("the market's " + what);
    };
    if (m.carPrices.size() != cars || m.carOwned.size() != cars)
        fail("car prices and ownership do not match its cars");
    if (m.levelPrices.size() != levels || m.levelOwned.size() != levels)
        fail("level prices and ownership do not match its levels");
    if (m.coins.size() != cars) fail("coins have no row for every car");
    for (const auto& row : m.coins)
        if (row.size() != levels) fail("coins have a row without a column for every level");
    if (std::find(m.carOwned.begin(), m.carOwned.end(), true) == m.carOwned.end() ||
        std::find(m.levelOwned.begin(), m.levelOwned.end(), true) == m.levelOwned.end())
        fail("fresh start owns no car or no level to drive");
}

// What one run pays with each set of purchases: the best pair owned.
std::vector<double> runCoins(const Market& m, const std::vector<Purchase>& purchases) {
    // One entry for each subset, 2 to the power of the number of purchases. With a car as purchase
    // 0 and a level as purchase 1, mask 2 means only the level was bought.
    std::vector<double> coins(std::size_t{1} << purchases.size(), 0);
    for (std::size_t mask = 0; mask < coins.size(); ++mask) {
        std::vector<bool> cars = m.carOwned;
        std::vector<bool> levels = m.levelOwned;
        for (std::size_t i = 0; i < purchases.size(); ++i) {
            if (!(mask >> i & 1)) continue;
            (purchases[i].car ? cars : levels)[purchases[i].slot] = true;
        }
        // A payout counts only when both its car and its level are owned, so buying a car alone
        // can raise the pay through levels already held.
        for (std::size_t c = 0; c < cars.size(); ++c)
            for (std::size_t l = 0; l < levels.size(); ++l)
                if (cars[c] && levels[l])
                    coins[mask] = std::max(coins[mask], double{m.coins[c][l]});
    }
    return coins;
}

// Buying costs no run: every set reachable by buying more with the coins held, keeping the
// most coins each set can be held with. A set with one more purchase is a larger number, so
// one pass in increasing order sees every chain of purchases.
void buyWhatCanBeBought(std::vector<double>& balance, const std::vector<Purchase>& purchases) {
    for (std::size_t mask = 0; mask < balance.size(); ++mask) {
        if (balance[mask] == unreachable) continue;
        for (std::size_t i = 0; i < purchases.size(); ++i) {
            const std::size_t bit = std::size_t{1} << i;
            if (mask & bit || balance[mask] < purchases[i].price) continue;
            // The smaller set keeps its own balance, so saving up stays an option beside buying.
            // With 100 coins and prices 30 and 50, mask 0 stays at 100, mask 1 gets 70, mask 2
            // gets 50 and mask 3 gets 20. The maximum matters because sets reached in different
            // rounds can arrive with different coins.
            balance[mask | bit] = std::max(balance[mask | bit], balance[mask] - purchases[i].price);
        }
    }
}

// For purchases made at runs 0, 2 and 7 the waits are 0, 2 and 5, so the result is 5. There is no
// result if some purchase was never reached, and 0 if there was nothing to buy.
std::optional<int> longestStretch(const ProgressionPlan& plan, std::size_t purchases) {
    if (plan.purchaseRuns.size() < purchases) return std::nullopt;
    int wait = 0;
    int last = 0;
    for (int runs : plan.purchaseRuns) {
        wait = std::max(wait, runs - last);
        last = runs;
    }
    return wait;
}

}  // namespace

ProgressionPlan ProgressionPlan::plan(const Market& m, float bonusPerRun) {
    check(m);
    ProgressionPlan plan;
    plan.carRuns.resize(m.cars.size());
    plan.levelRuns.resize(m.levels.size());

    std::vector<Purchase> purchases;
    for (std::size_t c = 0; c < m.cars.size(); ++c) {
        if (m.carOwned[c])
            plan.carRuns[c] = 0;
        else
            purchases.push_back({true, c, m.carPrices[c]});
    }
    for (std::size_t l = 0; l < m.levels.size(); ++l) {
        if (m.levelOwned[l])
            plan.levelRuns[l] = 0;
        else
            purchases.push_back({false, l, m.levelPrices[l]});
    }
    // Tested before the tables are made, since each further purchase doubles their size and the
    // work on them.
    if (purchases.size() > mostPurchases)
        throw std::invalid_argument("the market has " + std::to_string(purchases.size()) +
                                    " things to buy; the plan takes at most " +
                                    std::to_string(mostPurchases));

    const std::vector<double> pays = runCoins(m, purchases);
    std::vector<double> balance(pays.size(), unreachable);
    balance[0] = m.startBalance;
    const std::size_t everything = balance.size() - 1;
    // Run 0 is the state before any driving, so things the starting balance can buy are recorded
    // at 0.
    for (int run = 0; run <= mostRuns; ++run) {
        buyWhatCanBeBought(balance, purchases);
        // These two can differ. With 100 coins and two things at 80 each, either can be bought but
        // not both: held has both bits set while most is 1. Each item's run is therefore its own
        // earliest, not part of one shared buying order.
        std::size_t held = 0;  // every purchase some reachable set holds
        std::size_t most = 0;  // the most purchases held together
        double bestPay = 0;
        for (std::size_t mask = 0; mask < balance.size(); ++mask) {
            if (balance[mask] == unreachable) continue;
            held |= mask;
            most = std::max(most, static_cast<std::size_t>(std::popcount(mask)));
            bestPay = std::max(bestPay, pays[mask]);
        }
        while (plan.purchaseRuns.size() < most) plan.purchaseRuns.push_back(run);
        for (std::size_t i = 0; i < purchases.size(); ++i) {
            if (!(held >> i & 1)) continue;
            auto& runs = purchases[i].car ? plan.carRuns : plan.levelRuns;
            if (!runs[purchases[i].slot]) runs[purchases[i].slot] = run;
        }
        if (balance[everything] != unreachable) {
            plan.everythingRuns = run;
            break;
        }
        if (bestPay + bonusPerRun <= 0) break;  // nothing earns: nothing more to come
        // Each set earns with its own best pair, so a set that spent early on a better car can
        // overtake one that saved.
        for (std::size_t mask = 0; mask < balance.size(); ++mask)
            if (balance[mask] != unreachable) balance[mask] += pays[mask] + bonusPerRun;
    }
    plan.longestWait = longestStretch(plan, purchases.size());
    return plan;
}

}  // namespace app
