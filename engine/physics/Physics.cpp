/*
 * Offers free functions over the current runtime's physics world. Ray and line casts check their
 * input, turn it into a segment with two finite ends and pass it with the filter to one shared
 * segment cast; the settings functions forward to the world.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/RayQuery.h"
#include "engine/physics/internal/WorldInternal.h"

namespace engine::Physics {

using namespace physics_internal;

namespace {

constexpr float longestRay = 1e7f;  // m: an "infinite" ray still needs a finite end

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             QueryTriggers triggers, const RigidBody* exclude) {
    const float length = direction.magnitude();
    // Written as negated comparisons so that NaN fails too; a refused query leaves hit untouched.
    if (!(length > 1e-12f) || !finite(origin) || !finite(direction) || !(maxDistance > 0.0f))
        return false;
    // Dividing by the length lets direction have any length: (0, 0, 2) with maxDistance 10 is
    // scaled by 5 and ends 10 m away.
    const Vector3 end = origin + direction * (std::min(maxDistance, longestRay) / length);
    return castSegment(PhysicsWorld::current().internal().world, toBt(origin), toBt(end),
                       {mask, triggers, exclude}, hit);
}

bool linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask, QueryTriggers triggers,
              const RigidBody* exclude) {
    // Equal ends give no direction to cast along, so that is a miss.
    if (start == end || !finite(start) || !finite(end)) return false;
    return castSegment(PhysicsWorld::current().internal().world, toBt(start), toBt(end),
                       {mask, triggers, exclude}, hit);
}

Vector3 gravity() {
    return PhysicsWorld::current().gravity();
}

void setGravity(Vector3 g) {
    PhysicsWorld::current().setGravity(g);
}

void ignoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::current().ignoreLayerCollision(a, b, ignore);
}

bool layersCollide(int a, int b) {
    return PhysicsWorld::current().layersCollide(a, b);
}

}  // namespace engine::Physics
