/*
 * Finds the data ranges a graph spans by growing a starting range over the finite points.
 */
#include "engine/ui/LineGraph.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vector2 widened(Vector2 range) {
    // The negated test also catches a NaN upper end; 0..0 becomes 0..1.
    if (!(range.y > range.x)) range.y = range.x + 1;
    return range;
}

}  // namespace

Vector2 LineGraph::xRange() const {
    Vector2 range{xFrom, xTo};
    for (const Line& line : lines)
        for (const auto& run : line.runs)
            for (const Vector2 p : run) {
                if (!std::isfinite(p.x)) continue;
                range.x = std::min(range.x, p.x);
                range.y = std::max(range.y, p.x);
            }
    return widened(range);
}

Vector2 LineGraph::yRange(const Line& line) {
    // Starting at 0..0 keeps zero in range: points from 3 to 5 give 0..5.
    Vector2 range{0, 0};
    for (const auto& run : line.runs)
        for (const Vector2 p : run) {
            if (!std::isfinite(p.y)) continue;
            range.x = std::min(range.x, p.y);
            range.y = std::max(range.y, p.y);
        }
    return widened(range);
}

}  // namespace engine
