/*
 * Turns the measured runs into a market of prices, payouts and starting ownership, has two
 * progression plans computed from it, and prints the result as text or JSON. build() does the
 * joining and planning; table() and json() then just read the finished report. The lists are
 * parallel: a slot, the position of a car or level in the measured slice, indexes the market's
 * lists, the payout grid and a plan's run counts alike. Without both plans the two outputs leave
 * the progression part out.
 */
#include "app/EconomyReport.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/progress/ProgressKeys.h"
#include "scenes/Economy.h"

namespace app {
namespace {

// Level numbers begin here, so level n has its price at index n - 1; car numbers are used as
// indices directly.
constexpr int firstLevel = 1;
constexpr double secondsPerHour = 3600;

// The format attribute makes the compiler check the arguments against the format string. It sits
// on a separate declaration because GCC does not accept it in this position on a definition.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats into a fixed buffer and appends that to `out`. vsnprintf cuts the text at 255 characters
// plus the terminator, so one call should stay within about a line.
void appendf(std::string& out, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// An empty count means the plan does not reach the purchase, which is shown as a word in the
// column of numbers.
std::string runsText(const std::optional<int>& runs) {
    return runs ? std::to_string(*runs) : "never";
}

// The JSON twin of runsText: an empty count becomes null, so a reader can tell it from zero runs.
// Both branches name the json type because the conditional needs a common one.
nlohmann::json runsJson(const std::optional<int>& runs) {
    return runs ? nlohmann::json(*runs) : nlohmann::json(nullptr);
}

// The plan holds run counts by slot without names or prices, so those are looked up in the report
// at the same slot. The plan must therefore come from this report's own market.
nlohmann::json planJson(const ProgressionPlan& plan, const EconomyReport& report) {
    nlohmann::json cars = nlohmann::json::array();
    for (std::size_t c = 0; c < plan.carRuns.size(); ++c)
        cars.push_back({{"car", report.market.cars[c]},
                        {"price", report.market.carPrices[c]},
                        {"runs", runsJson(plan.carRuns[c])}});
    nlohmann::json levels = nlohmann::json::array();
    for (std::size_t l = 0; l < plan.levelRuns.size(); ++l)
        levels.push_back({{"level", report.market.levels[l]},
                          {"price", report.market.levelPrices[l]},
                          {"runs", runsJson(plan.levelRuns[l])}});
    return {{"cars", cars},
            {"levels", levels},
            {"everythingRuns", runsJson(plan.everythingRuns)},
            {"purchaseRuns", plan.purchaseRuns},
            {"longestWaitRuns", runsJson(plan.longestWait)}};
}

}  // namespace

EconomyReport EconomyReport::build(std::vector<BalanceRunResult> runs, const std::vector<int>& cars,
                                   const std::vector<int>& levels, const scenes::Economy& prices,
                                   float videoCoins) {
    // run() finds a result by arithmetic on its position, so a missing or extra run would shift
    // later payouts to the wrong car. 3 cars on 4 levels need exactly 12 runs.
    if (runs.size() != cars.size() * levels.size())
        throw std::invalid_argument("the economy report needs one run per car and level");
    EconomyReport report;
    report.runs = std::move(runs);
    report.videoCoins = videoCoins;
    Market& m = report.market;
    // The level list has to be in place before the loop below, since run() takes the row length
    // from it.
    m.cars = cars;
    m.levels = levels;
    m.startBalance = game::keys::DefaultBalance;
    for (std::size_t c = 0; c < cars.size(); ++c) {
        // A car number outside the price list, negative ones included, makes at() throw
        // out_of_range.
        m.carPrices.push_back(
            static_cast<float>(prices.cars.at(static_cast<std::size_t>(cars[c]))));
        // Ownership follows the car's number and not its slot: for cars 2, 0, 3 the flags are
        // false, true, false.
        m.carOwned.push_back(cars[c] == 0);  // the garage owns car 0 from its first start
        std::vector<float> row;
        // Copies the payouts into the grid, one row per car and one column per level slot.
        for (std::size_t l = 0; l < levels.size(); ++l) row.push_back(report.run(c, l).coins);
        m.coins.push_back(row);
    }
    for (int level : levels) {
        // Level 3 reads index 2; level 0 would wrap to a huge index and throw.
        m.levelPrices.push_back(prices.levels.at(static_cast<std::size_t>(level - firstLevel)));
        m.levelOwned.push_back(level == firstLevel);  // level selection unlocks the first
    }
    const auto owns = [](const std::vector<bool>& owned) {
        for (bool o : owned)
            if (o) return true;
        return false;
    };
    // A player with no car or no level to start on cannot earn the first coins, so both plans stay
    // empty unless the slice holds an owned one of each.
    if (owns(m.carOwned) && owns(m.levelOwned)) {
        report.plan = ProgressionPlan::plan(m);
        // Same market, with the video's coins as extra income, so the two plans differ by the
        // videos alone.
        report.planWithVideos = ProgressionPlan::plan(m, videoCoins);
    }
    return report;
}

const BalanceRunResult& EconomyReport::run(std::size_t carSlot, std::size_t levelSlot) const {
    // Rows are cars: with 3 levels, car slot 2 and level slot 1 give index 2 * 3 + 1 = 7. The
    // arguments are slots, not car or level numbers.
    return runs.at(carSlot * market.levels.size() + levelSlot);
}

// A plain average in which a run counts the same however it ended; with no runs it is 0, which
// table() checks before dividing.
double EconomyReport::meanRunSeconds() const {
    double sum = 0;
    for (const BalanceRunResult& r : runs) sum += r.seconds;
    return runs.empty() ? 0 : sum / static_cast<double>(runs.size());
}

std::string EconomyReport::table() const {
    std::string out;
    appendf(out, "coins per run, car by level (* the level's time ran out, ? it never ended):\n");
    appendf(out, "%-6s", "car");
    for (int level : market.levels)
        appendf(out, " %9s", ("level " + std::to_string(level)).c_str());
    out += "\n";
    for (std::size_t c = 0; c < market.cars.size(); ++c) {
        appendf(out, "%-6d", market.cars[c]);
        for (std::size_t l = 0; l < market.levels.size(); ++l) {
            const BalanceRunResult& r = run(c, l);
            // Eight digits and the mark fill the nine columns of the header cell. A win is tested
            // first, so a won run shows no mark whatever `ended` says.
            appendf(out, " %8.0f%c", static_cast<double>(r.coins),
                    r.won ? ' ' : (r.ended ? '*' : '?'));
        }
        out += "\n";
    }
    const double mean = meanRunSeconds();
    // Runs follow each other without menu time here: a mean of 90 s gives 3600 / 90 = 40 runs an
    // hour.
    appendf(out, "a run lasts %.1f s of game time on average: about %.0f runs an hour\n", mean,
            mean > 0 ? secondsPerHour / mean : 0.0);

    // build() sets the two plans together; testing both keeps the dereferences below valid for a
    // report filled in another way.
    if (!plan || !planWithVideos) {
        out +=
            "runs to own each car and level: counted from a fresh start, which drives car 0 "
            "on level 1; measure both to see them\n";
        return out;
    }
    appendf(out,
            "runs to own each car and level from a fresh start (%.0f coins), on the best path:\n",
            static_cast<double>(market.startBalance));
    appendf(out, "%-11s %8s %6s %12s\n", "", "price", "runs", "with videos");
    for (std::size_t c = 0; c < market.cars.size(); ++c) {
        appendf(out, "%-11s %8.0f %6s %12s\n", ("car " + std::to_string(market.cars[c])).c_str(),
                static_cast<double>(market.carPrices[c]), runsText(plan->carRuns[c]).c_str(),
                runsText(planWithVideos->carRuns[c]).c_str());
    }
    for (std::size_t l = 0; l < market.levels.size(); ++l) {
        appendf(out, "%-11s %8.0f %6s %12s\n",
                ("level " + std::to_string(market.levels[l])).c_str(),
                static_cast<double>(market.levelPrices[l]), runsText(plan->levelRuns[l]).c_str(),
                runsText(planWithVideos->levelRuns[l]).c_str());
    }
    appendf(out, "%-11s %8s %6s %12s\n", "everything", "", runsText(plan->everythingRuns).c_str(),
            runsText(planWithVideos->everythingRuns).c_str());
    appendf(out, "(with videos: one rewarded video of %.0f coins watched after every run)\n",
            static_cast<double>(videoCoins));
    // Puts a space before each number, so the list follows the label's colon directly and an empty
    // list adds nothing.
    const auto purchaseRuns = [](const ProgressionPlan& p) {
        std::string list;
        for (int runs : p.purchaseRuns) {
            list += ' ';
            list += std::to_string(runs);
        }
        return list;
    };
    appendf(out, "runs to the 1st, 2nd, ... purchase:%s\n", purchaseRuns(*plan).c_str());
    appendf(out, "                     with videos:%s\n", purchaseRuns(*planWithVideos).c_str());
    appendf(out, "longest wait for something new: %s runs, %s with videos\n",
            runsText(plan->longestWait).c_str(), runsText(planWithVideos->longestWait).c_str());
    // A time can be given just when both plans reach the end. 120 runs of 90 s make 120 * 90 /
    // 3600 = 3.0 h.
    if (plan->everythingRuns && planWithVideos->everythingRuns) {
        appendf(out, "everything owned after about %.1f h of runs, %.1f h with videos\n",
                *plan->everythingRuns * mean / secondsPerHour,
                *planWithVideos->everythingRuns * mean / secondsPerHour);
    }
    return out;
}

// build() leaves framesPerSecond and seed at their defaults, so the caller sets them before this
// if the run used others.
std::string EconomyReport::json() const {
    nlohmann::json runList = nlohmann::json::array();
    for (const BalanceRunResult& r : runs) {
        // Seconds are rounded to hundredths to keep the file readable: 83.4567 becomes 8346 / 100
        // = 83.46.
        runList.push_back({{"car", r.car},
                           {"level", r.level},
                           {"coins", r.coins},
                           {"seconds", std::round(r.seconds * 100) / 100},
                           {"won", r.won},
                           {"ended", r.ended},
                           {"laps", r.laps},
                           {"drifts", r.drifts}});
    }
    nlohmann::json out = {{"fps", framesPerSecond},
                          {"seed", seed},
                          {"cars", market.cars},
                          {"levels", market.levels},
                          {"startBalance", market.startBalance},
                          {"videoCoins", videoCoins},
                          {"meanRunSeconds", std::round(meanRunSeconds() * 100) / 100},
                          {"runs", runList}};
    // The progression keys are absent, not null, when there is no plan.
    if (plan && planWithVideos) {
        out["progression"] = planJson(*plan, *this);
        out["progressionWithVideos"] = planJson(*planWithVideos, *this);
    }
    return out.dump(2) + "\n";
}

}  // namespace app
