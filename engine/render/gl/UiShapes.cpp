/*
 * Turns rounded rectangles, discs, rings and bars into plain triangle lists for the UI renderer.
 * Each shape ends in triangle(), whose calls to vertex() map local points to the screen and append
 * them to the caller's vector. Nothing is cleared or drawn here, so shapes added first come first
 * in the list. Curves take their step count from segments(), which follows the size on screen.
 */
#include "engine/render/gl/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// The part of a convex outline left of x = limit (still convex).
std::vector<Vector2> clipRightOf(const std::vector<Vector2>& outline, float limit) {
    // Walks the edges once, keeping the corners inside the limit and adding a point where an edge
    // crosses it. An outline wholly right of the limit gives an empty list.
    std::vector<Vector2> kept;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        const bool aIn = a.x <= limit;
        const bool bIn = b.x <= limit;
        if (aIn) kept.push_back(a);
        if (aIn != bIn) {
            // The ends lie on different sides of the limit, so the divisor is not zero. An edge
            // from x = 0 to x = 10 with limit 4 gives t = 0.4.
            const float t = (limit - a.x) / (b.x - a.x);
            kept.push_back(a + (b - a) * t);
        }
    }
    return kept;
}

}  // namespace

// Both references are kept, so the rectangle and the vector must outlive this object. The scale is
// read once, here.
UiShapes::UiShapes(const UiRect& rect, std::vector<UiVertex>& out)
    : rect_(rect), out_(out), scale_(rect.screenScale()) {}

void UiShapes::vertex(Vector2 local, Color color) {
    const Vector2 p = rect_.localToScreen(local);
    // The fixed texture coordinates hit the middle of the white texture, which leaves the colour
    // unchanged.
    out_.push_back({p.x, p.y, color.r, color.g, color.b, color.a, 0.5f, 0.5f});
}

int UiShapes::segments(float radius) const {
    // At scale 1 a radius of 100 gives 50 segments; a radius of 10 would give 5 and is raised to
    // 12.
    return std::clamp(static_cast<int>(radius * scale_ * 0.5f), 12, 96);
}

void UiShapes::triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    vertex(a, color);
    vertex(b, color);
    vertex(c, color);
}

void UiShapes::bar(Vector2 from, Vector2 to, float width, Color color) {
    const Vector2 along = to - from;
    const float length = std::hypot(along.x, along.y);
    if (length <= 0) return;
    // Half the width, at right angles to the bar: from (0, 0) to (10, 0) with width 4 it is (0,
    // 2). The zero-length return above keeps this division valid.
    const Vector2 side = Vector2{-along.y, along.x} * (width * 0.5f / length);
    triangle(from - side, to - side, to + side, color);
    triangle(from - side, to + side, from + side, color);
}

void UiShapes::roundedRect(Vector2 min, Vector2 max, float radius, Color color, float clipRight) {
    // Arcs may at most meet in the middle of the shorter side: radius 50 on a 100 by 40 rectangle
    // becomes 20.
    radius = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    // Corner arcs anticlockwise from the bottom right.
    const Vector2 centres[4] = {{max.x - radius, min.y + radius},
                                {max.x - radius, max.y - radius},
                                {min.x + radius, max.y - radius},
                                {min.x + radius, min.y + radius}};
    const int steps = std::max(2, segments(radius) / 4);
    std::vector<Vector2> outline;
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 sweeps from -90 to 0 degrees, and each later corner starts where the one before
        // ended.
        const float start = (corner - 1) * std::numbers::pi_v<float> * 0.5f;
        for (int s = 0; s <= steps; ++s) {
            const float angle = start + std::numbers::pi_v<float> * 0.5f * s / steps;
            outline.push_back(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * radius);
        }
    }
    if (clipRight < max.x) outline = clipRightOf(outline, clipRight);
    // A fan from the first point works because the outline is convex even after clipping. Writing
    // i + 1 < size() rather than subtracting from size() keeps an empty outline from wrapping
    // round.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        triangle(outline[0], outline[i], outline[i + 1], color);
    }
}

void UiShapes::disc(Vector2 centre, float radius, Color color) {
    const int n = segments(radius);
    Vector2 previous = centre + Vector2{radius, 0};
    for (int s = 1; s <= n; ++s) {
        const float angle = 2 * std::numbers::pi_v<float> * s / n;
        const Vector2 next = centre + Vector2{std::cos(angle), std::sin(angle)} * radius;
        triangle(centre, previous, next, color);
        previous = next;
    }
}

void UiShapes::ring(Vector2 centre, float outerRadius, float innerRadius, Color color) {
    const int n = segments(outerRadius);
    // Each step is a four-sided piece between two angles, split into two triangles.
    for (int s = 0; s < n; ++s) {
        const float a0 = 2 * std::numbers::pi_v<float> * s / n;
        const float a1 = 2 * std::numbers::pi_v<float> * (s + 1) / n;
        const Vector2 d0{std::cos(a0), std::sin(a0)};
        const Vector2 d1{std::cos(a1), std::sin(a1)};
        triangle(centre + d0 * innerRadius, centre + d0 * outerRadius, centre + d1 * outerRadius,
                 color);
        triangle(centre + d0 * innerRadius, centre + d1 * outerRadius, centre + d1 * innerRadius,
                 color);
    }
}

}  // namespace engine
