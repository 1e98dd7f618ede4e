#pragma once
// The rectangle of a widget inside its parent: the nearest object above with a UiRect, or the
// canvas (the whole screen) when there is none before it. All lengths are canvas units.
//
// The pivot is placed at `anchor` (a fraction of the parent rectangle, from its bottom left)
// plus `anchoredPosition`; the rectangle extends `size` around the pivot and turns about it by
// `rotation` degrees, anticlockwise on screen for positive values. Children move and turn with
// it. The UI ignores the scene object's Transform.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class Canvas;

class UiRect final : public Component {
public:
    Vector2 anchor{0.5f, 0.5f};  // fraction of the parent rectangle, 0..1, from bottom left
    Vector2 pivot{0.5f, 0.5f};   // fraction of this rectangle, 0..1, from bottom left
    Vector2 anchoredPosition;    // canvas units from the anchor to the pivot
    Vector2 size{100, 100};      // canvas units
    float rotation = 0;          // degrees about z, positive turns anticlockwise

    // The canvas this rectangle is laid out in, or nullptr (then it lays out against the
    // whole screen at scale 1, and is neither drawn nor hit).
    Canvas* canvas() const;
    // Pixels per canvas unit.
    float screenScale() const;
    // Total turn on screen in degrees (own rotation plus every parent's).
    float screenRotation() const;
    // The pivot, in px.
    Vector2 screenPosition() const;
    // Moves the rectangle (through anchoredPosition) so its pivot lands on `pixels`.
    void setScreenPosition(Vector2 pixels);
    // The middle of the rectangle, in px.
    Vector2 screenCentre() const;
    // Width and height in px.
    Vector2 screenSize() const;
    // Corners in px: bottom left, top left, top right, bottom right (before turning).
    std::array<Vector2, 4> screenCorners() const;
    // A screen point (px) in this rectangle's own frame: canvas units from the pivot, along
    // the rectangle's turned axes.
    Vector2 screenToLocal(Vector2 pixels) const;
    Vector2 localToScreen(Vector2 local) const;
    // Whether a screen point lies inside (edges included).
    bool containsScreenPoint(Vector2 pixels) const;
    // The rectangle's bottom left corner relative to the pivot, canvas units.
    Vector2 localMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }

private:
    // Where a rectangle's pivot frame sits on screen.
    struct Frame {
        Vector2 origin;  // px
        float rotation;  // degrees
        float scale;     // px per canvas unit
        Vector2 toScreen(Vector2 local) const;
        Vector2 fromScreen(Vector2 pixels) const;
    };
    // The parent's frame and the parent rectangle within it.
    struct Placement {
        Frame parent;
        Vector2 areaMin;
        Vector2 areaSize;
    };
    Placement placement() const;
    Frame frame() const;
};

}  // namespace engine
