/*
 * Lays a rectangle out by walking up its parents. placement() finds the area it sits in, frame()
 * turns that into the pivot's place, turn and scale on screen, and the other conversions go
 * through these two. Nothing is cached, so a change to a parent shows at the next call, and each
 * call costs a walk up to the canvas or the root.
 */
#include "engine/ui/UiRect.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vector2 turned(Vector2 v, float degrees) {
    const float c = std::cos(degrees * math::deg2Rad);
    const float s = std::sin(degrees * math::deg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 times(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

Vector2 UiRect::Frame::toScreen(Vector2 local) const {
    return origin + turned(local * scale, rotation);
}

// Undoes toScreen in the opposite order: shift, turn back, then divide by the scale, which must
// not be zero.
Vector2 UiRect::Frame::fromScreen(Vector2 pixels) const {
    return turned(pixels - origin, -rotation) / scale;
}

Canvas* UiRect::canvas() const {
    // The search starts above this object, so its own canvas counts only when no parent has one.
    for (SceneObject* o = sceneObject().parent(); o; o = o->parent()) {
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    }
    return sceneObject().getComponent<Canvas>();
}

UiRect::Placement UiRect::placement() const {
    for (SceneObject* o = sceneObject().parent(); o; o = o->parent()) {
        // Tested before UiRect, so an object with both components counts as the whole canvas.
        // Objects with neither are passed over.
        if (const Canvas* c = o->getComponent<Canvas>()) {
            return {{{0, 0}, 0, c->scale()}, {0, 0}, c->size()};
        }
        if (const UiRect* r = o->getComponent<UiRect>())
            return {r->frame(), r->localMin(), r->size};
    }
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return {{{0, 0}, 0, 1}, {0, 0}, screen};
}

UiRect::Frame UiRect::frame() const {
    const Placement p = placement();
    // For a parent 400 wide with a central pivot, areaMin.x is -200; anchor.x 1 and
    // anchoredPosition.x -10 give -200 + 400 - 10 = 190 units right of the parent's pivot.
    const Vector2 pivotInParent = p.areaMin + times(anchor, p.areaSize) + anchoredPosition;
    return {p.parent.toScreen(pivotInParent), p.parent.rotation + rotation, p.parent.scale};
}

float UiRect::screenScale() const {
    return placement().parent.scale;
}

float UiRect::screenRotation() const {
    return frame().rotation;
}

Vector2 UiRect::screenPosition() const {
    return frame().origin;
}

void UiRect::setScreenPosition(Vector2 pixels) {
    const Placement p = placement();
    // Solves the sum in frame() for anchoredPosition, so the two must change together.
    anchoredPosition = p.parent.fromScreen(pixels) - p.areaMin - times(anchor, p.areaSize);
}

Vector2 UiRect::screenCentre() const {
    return localToScreen(localMin() + size * 0.5f);
}

Vector2 UiRect::screenSize() const {
    return size * screenScale();
}

std::array<Vector2, 4> UiRect::screenCorners() const {
    const Frame f = frame();
    const Vector2 lo = localMin();
    const Vector2 hi = lo + size;
    return {f.toScreen(lo), f.toScreen({lo.x, hi.y}), f.toScreen(hi), f.toScreen({hi.x, lo.y})};
}

Vector2 UiRect::screenToLocal(Vector2 pixels) const {
    return frame().fromScreen(pixels);
}

Vector2 UiRect::localToScreen(Vector2 local) const {
    return frame().toScreen(local);
}

bool UiRect::containsScreenPoint(Vector2 pixels) const {
    // Testing in the local frame lets a plain bounds check work for a turned rectangle too.
    const Vector2 p = screenToLocal(pixels);
    const Vector2 lo = localMin();
    const Vector2 hi = lo + size;
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace engine
