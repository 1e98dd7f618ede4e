#pragma once
// Queries against the running world, and world settings.
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"

namespace engine {

class RigidBody;

enum class QueryTriggers { Ignore, Collide };

namespace Physics {

// Closest hit along the ray within maxDistance; triggers are skipped unless asked for, and
// `exclude` (a body and all its colliders) can be left out. The mask is tested per collider.
// Hits on boxes and spheres are exact; a ray that starts inside a shape does not hit it.
bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e6f,
             LayerMask mask = layers::defaultQuery, QueryTriggers triggers = QueryTriggers::Ignore,
             const RigidBody* exclude = nullptr);
// Closest hit on the segment from `start` to `end`.
bool linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask = layers::defaultQuery,
              QueryTriggers triggers = QueryTriggers::Ignore, const RigidBody* exclude = nullptr);

Vector3 gravity();
void setGravity(Vector3 g);
// Whether layers a and b collide (both ways); every pair collides by default.
void ignoreLayerCollision(int a, int b, bool ignore = true);
bool layersCollide(int a, int b);

}  // namespace Physics
}  // namespace engine
