#include "game/progress/NumberDisplay.h"

#include <charconv>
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

std::string defaultFloatText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string floorText(float value) {
    // Through double with no fraction digits, so totals past the int range still print whole.
    const double floored = std::floor(static_cast<double>(value));
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, floored, std::chars_format::fixed, 0);
    std::string text(buffer, result.ptr);
    return text == "-0" ? "0" : text;
}

}  // namespace game
