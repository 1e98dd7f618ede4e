#pragma once
// How the drift labels print their numbers.
#include <string>

namespace game {

// Shortest text that reads back as the same float: 0 → "0", 12.5 → "12.5", 3 → "3".
std::string defaultFloatText(float value);

// The value rounded down, as a decimal integer: 123.9 → "123".
std::string floorText(float value);

}  // namespace game
