/*
 * Finds a ray hit's object through its collider, or null without one.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace engine {

SceneObject* RaycastHit::sceneObject() const { return collider ? &collider->sceneObject() : nullptr; }

}  // namespace engine
