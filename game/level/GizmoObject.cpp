/*
 * Draws the marker from the object's current transform, and does nothing while the debug draw is
 * off.
 */
#include "game/level/GizmoObject.h"

#include "engine/core/DebugDraw.h"

namespace game {

void GizmoObject::drawGizmo() const {
    if (!engine::DebugDraw::enabled()) return;
    const engine::Transform& here = transform();
    engine::DebugDraw::ray(here.position(), here.forward() * lineLength, GizmoColor);
    // A GizmoSize of 2 gives 4, 0.5 gives 0.25.
    const float edge = GizmoSize * GizmoSize;
    engine::DebugDraw::box(here.position(), {edge, edge, edge}, here.rotation(), GizmoColor);
}

}  // namespace game
