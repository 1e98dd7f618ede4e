#pragma once
// How the game prints numbers on its labels.
#include <string>

namespace game {

// The "####" display of coin balances and best scores: whole number rounded half away from
// zero, no separators; a value that rounds to 0 (and a non-finite one) shows as empty text.
std::string formatWholeNumber(double value);

// A float's default text: the shortest text that reads back as the same float: 0 → "0",
// 12.5 → "12.5", 3 → "3". Drift labels and level prices.
std::string defaultFloatText(float value);

// The value rounded down, as a decimal integer: 123.9 → "123".
std::string floorText(float value);

}  // namespace game
