#pragma once
// Builds the Bullet shape of a collider for a lossy scale (negative scales count by their size).
#include <memory>

#include "engine/physics/internal/ColliderInternal.h"

namespace engine::physics_internal {

// Builds into `internal.shape` (and the mesh storage for a mesh collider). A collider that
// cannot collide, such as an empty or broken mesh, gets no shape and a log line saying why.
void buildShape(const Collider& collider, Vector3 lossyScale, Collider::Internal& internal);

// Volume of the scaled shape in m³ (0 for meshes); weights the automatic centre of mass.
float shapeVolume(const Collider& collider, Vector3 lossyScale);

}  // namespace engine::physics_internal
