/*
 * Draws a waypoint's marker in the colour that AIPath::editorWalk last gave it.
 */
#include "game/level/AINode.h"

#include "engine/core/DebugDraw.h"

namespace game {

void AINode::drawGizmo() const {
    if (!engine::DebugDraw::enabled()) return;
    engine::DebugDraw::sphere(transform().position(), gizmoRadius, GizmosColor);
}

}  // namespace game
