#pragma once
// The hood view's place on a car: on the centre line just above the bonnet, a little ahead of
// the windscreen, looking ahead, placed from the car's body box (its first collider) as the
// car's body is drawn over it (ProceduralMeshes::carBody).
#include "engine/core/Vector3.h"

namespace engine {
class SceneObject;
}

namespace scenes {

inline constexpr float hoodViewFieldOfView = 65;  // degrees, vertical

// Adds the child "HoodCamera" with its view to `car`, whose body box has `size` and `center`
// (m, in the car's axes).
void addHoodView(engine::SceneObject& car, engine::Vector3 size, engine::Vector3 center);

}  // namespace scenes
