#pragma once
// Axis-aligned box given by its centre and half-size.
#include "engine/core/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size along each axis

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void setMinMax(Vector3 min, Vector3 max);
    // Grows the box just enough to hold `point`.
    void encapsulate(Vector3 point);
    bool contains(Vector3 point) const;
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
