/*
 * Reads the price lists and holds each to the length the caller expects, so that code indexing by
 * car, swatch or level finds a price for every position. Loading only finds and parses the file;
 * all checks are in the read step, which also works on a document that is already parsed.
 */
#include "scenes/Economy.h"

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/NumberRange.h"

namespace scenes {
namespace {

constexpr double mostCoins = 1e9;
const engine::NumberRange price = engine::NumberRange::between(0, mostCoins);

// The count is both minimum and maximum: with 8 swatches, a list of 7 or 9 entries is refused.
std::vector<engine::ContentNode> prices(const engine::ContentNode& root, std::string_view key,
                                        int count) {
    const auto n = static_cast<std::size_t>(count);
    return root.array(key, n, n);
}

std::vector<int> wholePrices(const engine::ContentNode& root, std::string_view key, int count) {
    std::vector<int> out;
    for (const engine::ContentNode& p : prices(root, key, count)) out.push_back(p.asInteger(price));
    return out;
}

}  // namespace

Economy Economy::read(const engine::ContentNode& root, int carCount, int levelCount) {
    root.allowOnly({"cars", "paint", "tint", "levels"});
    Economy economy;
    economy.cars = wholePrices(root, "cars", carCount);
    economy.paint = wholePrices(root, "paint", swatchCount);
    economy.tint = wholePrices(root, "tint", swatchCount);
    // Levels are read apart from the other lists because a fraction such as 99.5 is allowed here,
    // where a whole price would refuse it.
    for (const engine::ContentNode& p : prices(root, "levels", levelCount))
        economy.levels.push_back(static_cast<float>(p.asNumber(price)));
    return economy;
}

Economy Economy::load(int carCount, int levelCount, std::string_view file) {
    return read(engine::ContentDocument::load(engine::contentPath(file)).root(), carCount,
                levelCount);
}

}  // namespace scenes
