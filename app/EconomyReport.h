#pragma once
// The economy as the runs measured it: the coins one run of each car on each level pays, and
// how soon each car and level can be owned from a fresh start, without videos and with one
// rewarded video watched after every run. Printed as a table, written as JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BalanceRunner.h"
#include "app/ProgressionPlan.h"

namespace scenes {
struct Economy;
}

namespace app {

struct EconomyReport {
    std::vector<BalanceRunResult> runs;  // car by car, each over the levels in order
    Market market;
    float videoCoins = 0;  // what one finished rewarded video pays
    // Counted from a fresh start, which drives car 0 on level 1: nothing when the measured
    // slice leaves either out.
    std::optional<ProgressionPlan> plan;
    std::optional<ProgressionPlan> planWithVideos;  // one rewarded video per run
    double framesPerSecond = 60;
    std::uint64_t seed = 0;

    // `runs` holds one run of every car of `cars` on every level of `levels`, in that order.
    // A fresh start owns car 0 and level 1 and holds the default balance.
    static EconomyReport build(std::vector<BalanceRunResult> runs, const std::vector<int>& cars,
                               const std::vector<int>& levels, const scenes::Economy& prices,
                               float videoCoins);

    const BalanceRunResult& run(std::size_t carSlot, std::size_t levelSlot) const;
    double meanRunSeconds() const;  // s of game time

    std::string table() const;
    std::string json() const;
};

}  // namespace app
