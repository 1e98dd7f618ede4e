#pragma once
// One waypoint of a path. The path links it to its neighbours and gives it its colour when
// the path's editor walk runs.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class AINode : public engine::Behaviour {
public:
    static constexpr float gizmoRadius = 1.0f;  // m

    engine::Ref<engine::SceneObject> nextNode;
    engine::Ref<engine::SceneObject> previousNode;
    engine::Color GizmosColor = engine::Color::white();

    // A solid sphere at the waypoint, through the debug draw (free while it is off).
    void drawGizmo() const;
};

}  // namespace game
