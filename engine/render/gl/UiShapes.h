#pragma once
// Flat-coloured triangles for one UI rectangle. Shapes are given in the rectangle's own frame
// (canvas units from its pivot, along its turned axes) and come out in screen pixels, so a
// turned or scaled widget needs nothing special.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

class UiRect;

struct UiVertex {
    float x, y;        // px, bottom left origin
    float r, g, b, a;  // 0..1, straight alpha
    float u, v;        // texture coordinates, top left origin
};

class UiShapes {
public:
    UiShapes(const UiRect& rect, std::vector<UiVertex>& out);

    // A rectangle with rounded corners, cut off at `clipRight` (local x) for partial fills.
    void roundedRect(Vector2 min, Vector2 max, float radius, Color color, float clipRight = 1e30f);
    void disc(Vector2 centre, float radius, Color color);
    void ring(Vector2 centre, float outerRadius, float innerRadius, Color color);
    void triangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    // A bar of `width` from `from` to `to`.
    void bar(Vector2 from, Vector2 to, float width, Color color);

private:
    void vertex(Vector2 local, Color color);
    // Segments for a circle of this radius, fine enough that the edge looks round.
    int segments(float radius) const;

    const UiRect& rect_;
    std::vector<UiVertex>& out_;
    float scale_;  // px per canvas unit
};

}  // namespace engine
