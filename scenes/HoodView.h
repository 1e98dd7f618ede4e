#pragma once
// The hood view's place on a car: on the centre line just above the bonnet, a little ahead of
// the windscreen's foot, looking ahead and tipped down so the bonnet shows at the foot of the
// picture; placed from the body's shape as ProceduralMeshes draws it.
namespace engine {
class SceneObject;
}

namespace scenes {

struct CarShape;

inline constexpr float hoodViewFieldOfView = 65;  // degrees, vertical

// Adds the child "HoodCamera" with its view to `car`, whose body has `shape` (in the car's axes).
void addHoodView(engine::SceneObject& car, const CarShape& shape);

}  // namespace scenes
