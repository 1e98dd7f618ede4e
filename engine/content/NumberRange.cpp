/*
 * Spells out a range's bounds as text, leaving out a side that sits at the float limit.
 */
#include "engine/content/NumberRange.h"

#include <cmath>
#include <sstream>

namespace engine {
namespace {

std::string show(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

std::string NumberRange::describe() const {
    const bool low = min > -largest;
    const bool high = max < largest;
    if (low && high && !minExclusive && !maxExclusive)
        return " from " + show(min) + " to " + show(max);
    std::string text;
    // above(0) gives " > 0", aboveUpTo(0, 5) gives " > 0 and <= 5", and an unbounded range gives
    // empty text.
    if (low) text += std::string(minExclusive ? " > " : " >= ") + show(min);
    if (low && high) text += " and";
    if (high) text += std::string(maxExclusive ? " < " : " <= ") + show(max);
    return text;
}

}  // namespace engine
