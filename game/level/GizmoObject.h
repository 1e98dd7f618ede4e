#pragma once
// A direction marker for objects that need one in a debug view: a line along the object's
// forward and a cube turned with it.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

class GizmoObject : public engine::Behaviour {
public:
    static constexpr float lineLength = 2.0f;  // m

    engine::Color GizmoColor = engine::Color::white();
    // The cube is drawn with an edge of GizmoSize at a drawing scale of GizmoSize, so its
    // edge in the world is GizmoSize squared.
    float GizmoSize = 1.0f;

    // Through the debug draw (free while it is off).
    void drawGizmo() const;
};

}  // namespace game
