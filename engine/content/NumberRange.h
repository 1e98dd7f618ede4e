#pragma once
// Bounds a content number must keep; describes itself for error messages.
#include <limits>
#include <string>

namespace engine {

struct NumberRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool maxExclusive = false;

    static NumberRange atLeast(double v) {
        return {v, std::numeric_limits<double>::infinity(), false, false};
    }
    static NumberRange above(double v) {
        return {v, std::numeric_limits<double>::infinity(), true, false};
    }
    static NumberRange between(double lo, double hi) { return {lo, hi, false, false}; }

    bool contains(double v) const {
        return (minExclusive ? v > min : v >= min) && (maxExclusive ? v < max : v <= max);
    }
    // "", " >= 0", " > 0", " from 0 to 1", " <= 5": appended to "a number".
    std::string describe() const;
};

}  // namespace engine
