/*
 * Checks a progress store against the game's limits and against the unlocks seen by the previous
 * successful check. The balance is tested first, then a table of key families drives probes inside
 * and just outside each index range. The unlocks found are compared with the remembered set, which
 * is replaced only when everything passed. Calls must therefore go to the same watch, in the order
 * the store changes.
 */
#include "tests/reliability/monkey/ProgressWatch.h"

#include <cmath>
#include <string_view>

#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"
#include "scenes/BuildScenes.h"
#include "scenes/CarAssembler.h"

namespace monkey {
namespace {

namespace keys = game::keys;

constexpr int swatchCount = 8;  // paint and tint swatches, numbered 1 … 8
// For swatches 1 … 8 this probes -7 … 16, so a stray "Color0" is found but an index of 17 would go
// unnoticed.
constexpr int probeMargin = 8;  // indexes probed on each side of a family's range

struct Family {
    std::string_view prefix;
    int first, last;   // the indexes the game has
    bool valueIsFlag;  // unlocked when the value is 1, else when the key exists
};

const Family families[] = {
    {keys::CarPrefix, 0, scenes::rosterSize - 1, false},
    {keys::ColorPrefix, 1, swatchCount, true},
    {keys::GlassColorPrefix, 1, swatchCount, true},
    {keys::LevelPrefix, 0, scenes::levelCount - 1, false},
};

bool unlocked(const engine::ProgressStore& store, const Family& family, const std::string& key) {
    // A swatch key holding 0 counts as locked, so a change from 1 to 0 is reported as a loss even
    // though the key remains.
    if (family.valueIsFlag) return store.hasKey(key) && store.getInt(key) == 1;
    return store.hasKey(key);
}

}  // namespace

std::optional<std::string> ProgressWatch::check(const engine::ProgressStore& store) {
    const float balance = store.getFloat(keys::TotalScore, keys::DefaultBalance);
    if (!std::isfinite(balance) || balance < 0) return "the balance is " + std::to_string(balance);

    std::set<std::string> now;
    for (const Family& f : families) {
        for (int i = f.first - probeMargin; i <= f.last + probeMargin; ++i) {
            const std::string key = keys::indexedKey(f.prefix, i);
            const bool inRange = i >= f.first && i <= f.last;
            // Outside the range the mere presence of a key is wrong, whatever its value.
            if (!inRange && store.hasKey(key))
                return "\"" + key + "\" is stored, outside the game's " + std::string(f.prefix) +
                       " " + std::to_string(f.first) + " … " + std::to_string(f.last);
            if (inRange && unlocked(store, f, key)) now.insert(key);
        }
    }
    for (const std::string& key : unlocks_)
        if (!now.count(key)) return "the unlock \"" + key + "\" was lost";
    unlocks_ = std::move(now);
    return std::nullopt;
}

}  // namespace monkey
