#pragma once
// The prices of the garage and level selection (content/economy.json), in coins:
//
//   { "cars":   [0, 8000, ...],            one per car of the roster, in garage order
//     "paint":  [0, 500, ...],             paint swatches 1..8
//     "tint":   [800, 1000, ...],          window-tint swatches 1..8
//     "levels": [0, 5000, ...] }           one per level of level selection
//
// Car and swatch prices are whole coins from 0 to 1e9; level prices are numbers in that range
// (level selection shows them in a float's default text form). A list of the wrong length, a
// negative price or a fraction where whole coins are asked for refuses the file with its
// pointer.
#include <string_view>
#include <vector>

namespace engine {
class ContentNode;
}

namespace scenes {

inline constexpr std::string_view economyFile = "economy.json";

struct Economy {
    static constexpr int swatchCount = 8;

    std::vector<int> cars;      // coins, by roster index
    std::vector<int> paint;     // coins, swatch n at n − 1
    std::vector<int> tint;      // coins, swatch n at n − 1
    std::vector<float> levels;  // coins, by level position

    static Economy read(const engine::ContentNode& root, int carCount, int levelCount);
    static Economy load(int carCount, int levelCount, std::string_view file = economyFile);
};

}  // namespace scenes
