#pragma once
// Bounds a content number must keep; describes itself for error messages.
//
// Every number the engine reads from content ends up in a float, so even an unbounded range
// stops at the largest float: 1e308 is refused instead of turning into infinity on the way in.
#include <limits>
#include <string>

namespace engine {

struct NumberRange {
    static constexpr double largest = std::numeric_limits<float>::max();

    double min = -largest;
    double max = largest;
    bool minExclusive = false;
    bool maxExclusive = false;

    static constexpr NumberRange atLeast(double v) { return {v, largest, false, false}; }
    static constexpr NumberRange above(double v) { return {v, largest, true, false}; }
    static constexpr NumberRange between(double lo, double hi) { return {lo, hi, false, false}; }
    // Above `lo` and at most `hi`.
    static constexpr NumberRange aboveUpTo(double lo, double hi) { return {lo, hi, true, false}; }
    // Magnitude at most `limit` (a position or offset either side of zero).
    static constexpr NumberRange within(double limit) { return {-limit, limit, false, false}; }

    bool contains(double v) const {
        return (minExclusive ? v > min : v >= min) && (maxExclusive ? v < max : v <= max) &&
               v >= -largest && v <= largest;
    }
    // "", " >= 0", " > 0", " from 0 to 1", " <= 5": appended to "a number". The float limits
    // are left out: they go without saying.
    std::string describe() const;
};

}  // namespace engine
