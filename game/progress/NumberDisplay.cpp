#include "game/progress/NumberDisplay.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string formatWholeNumber(double value) {
    // std::round rounds halves away from zero.
    const double whole = std::round(value);
    if (!std::isfinite(whole) || whole == 0.0) return {};
    // The largest double has 309 digits; %.0f prints a whole double exactly.
    char text[320];
    std::snprintf(text, sizeof text, "%.0f", whole);
    return text;
}

}  // namespace game
