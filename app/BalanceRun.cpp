/*
 * Measures what levels pay by driving each chosen car on each chosen level and building an economy
 * report from the results. All runs share one scratch store and one runtime, booted once by
 * BalanceRunner. Anything thrown on the way ends the measurement with status 1 and no table.
 * Levels that never ended or logged errors do not stop it: the report still comes out, and they
 * count against the exit status at the end.
 */
#include "app/BalanceRun.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numeric>

#include "app/BalanceRunner.h"
#include "app/EconomyReport.h"
#include "app/ScratchDirectory.h"
#include "app/ServicesSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Services.h"
#include "engine/store/ProgressStore.h"
#include "game/ads/AdsController.h"
#include "scenes/BuildScenes.h"
#include "scenes/CarAssembler.h"
#include "scenes/Economy.h"

namespace app {
namespace {

// The second argument is a count, not the last value: upTo(1, 7) gives 1 to 7, while upTo(0, 11)
// gives 0 to 10.
std::vector<int> upTo(int first, int count) {
    std::vector<int> list(static_cast<std::size_t>(count));
    std::iota(list.begin(), list.end(), first);
    return list;
}

// Clears the current store when the run ends, however it ends.
struct CurrentStore {
    explicit CurrentStore(engine::ProgressStore& store) {
        engine::ProgressStore::setCurrent(&store);
    }
    ~CurrentStore() { engine::ProgressStore::setCurrent(nullptr); }
    // Not copyable, because the destructor of a copy would clear the current store while the run
    // still needs it.
    CurrentStore(const CurrentStore&) = delete;
    CurrentStore& operator=(const CurrentStore&) = delete;
};

}  // namespace

std::vector<int> allBalanceCars() {
    return upTo(0, scenes::rosterSize);
}

std::vector<int> allBalanceLevels() {
    return upTo(1, scenes::levelCount);
}

int runBalance(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<int> cars = options.balanceCars.value_or(allBalanceCars());
    const std::vector<int> levels = options.balanceLevels.value_or(allBalanceLevels());
    std::vector<BalanceRunResult> runs;
    EconomyReport report;
    std::size_t errors = 0;
    try {
        // Loaded before the first drive, so that prices that cannot be read stop the command
        // before the long part begins.
        const scenes::Economy prices =
            scenes::Economy::load(scenes::rosterSize, scenes::levelCount);
        // The order of these locals matters, since they are destroyed in reverse: the runtime
        // first, then the current-store pointer is cleared, then the store goes, and its directory
        // last.
        const ScratchDirectory scratch;
        engine::ProgressStore store(scratch.path());
        const CurrentStore current(store);
        engine::Runtime runtime;
        if (!installServices(runtime, options, store)) return 1;
        BalanceRunner runner(runtime, store, options.fps);
        runner.boot();
        for (int car : cars) {
            for (int level : levels) {
                // The balance in the store carries over from run to run; r.coins is the difference
                // this run made.
                const BalanceRunResult r = runner.drive(car, level);
                std::printf("car %d on level %d: %.0f coins, %s in %.1f s, %d laps, %d drifts\n",
                            car, level, static_cast<double>(r.coins),
                            r.won ? "won" : (r.ended ? "time ran out" : "NEVER ENDED"), r.seconds,
                            r.laps, r.drifts);
                // Shows each line as its run ends, even when stdout is a pipe and would be
                // buffered.
                std::fflush(stdout);
                runs.push_back(r);
            }
        }
        errors = engine::Log::count(engine::LogLevel::Error);
        report = EconomyReport::build(runs, cars, levels, prices, game::AdsController::rewardCoins);
    } catch (const std::exception& e) {
        std::cerr << "sideslip: the balance run could not go on: " << e.what() << "\n";
        return 1;
    }
    // Set after the runs because build returns a whole report, and assigning it would overwrite
    // these fields.
    report.framesPerSecond = options.fps;
    report.seed = options.seed.value_or(engine::Services::defaultSeed);

    std::printf("%s", report.table().c_str());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("balance run: %zu runs in %.1f s of wall time\n", runs.size(), wall);
    if (options.reportFile) {
        std::ofstream out(*options.reportFile);
        out << report.json();
        if (!out) {
            std::cerr << "sideslip: could not write the report to " << *options.reportFile << "\n";
            return 1;
        }
    }
    // A single run without an end, or a single logged error, makes the status 1.
    bool allEnded = true;
    for (const BalanceRunResult& r : runs) allEnded = allEnded && r.ended;
    if (!allEnded) std::cerr << "sideslip: a level never ended; its coins are what it had banked\n";
    if (errors > 0) std::cerr << "sideslip: " << errors << " error lines during the runs\n";
    return allEnded && errors == 0 ? 0 : 1;
}

}  // namespace app
