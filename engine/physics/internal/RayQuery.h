#pragma once
// Closest-hit ray casts against the Bullet world with the engine's filters: layer mask (per
// collider, so a body's children are tested one by one), triggers only when asked, and one
// body left out with all its colliders.
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/BulletTypes.h"

namespace engine::physics_internal {

struct RayFilter {
    LayerMask mask = layers::defaultQuery;
    QueryTriggers triggers = QueryTriggers::Ignore;
    const RigidBody* exclude = nullptr;
};

// Casts the segment from `from` to `to`; distances in the hit are measured from `from`.
bool castSegment(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 const RayFilter& filter, RaycastHit& hit);

}  // namespace engine::physics_internal
