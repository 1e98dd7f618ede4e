#pragma once
// The "####" display of coin balances and best scores.
#include <string>

namespace game {

// Whole number rounded half away from zero, no separators; a value that rounds to 0 (and a
// non-finite one) shows as empty text.
std::string formatWholeNumber(double value);

}  // namespace game
