/*
 * Finds the nearest accepted collider along a segment. castSegment clips the segment to the
 * broadphase bounds and lets the broadphase pass candidate objects to SegmentCast::process, which
 * filters them and takes a body's compound apart into its children. Each shape goes to analyticHit
 * first and to Bullet's own ray test if that has no formula for it. Both paths narrow one shared
 * Closest, whose fraction runs along the clipped segment and not the one the caller gave. The
 * filter is kept by reference and must outlive the cast.
 */
#include "engine/physics/internal/RayQuery.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/ColliderInternal.h"
#include "engine/physics/internal/LayerFilter.h"

namespace engine::physics_internal {
namespace {

// The layer is that of the collider's own object, even for a child of a body, whereas the pair
// filter goes by the body's object.
bool accepts(const RayFilter& filter, const Collider& c) {
    if (c.isTrigger() && filter.triggers == QueryTriggers::Ignore) return false;
    return (filter.mask & layers::maskOf(c.sceneObject().layer())) != 0;
}

// The closest hit so far, as a fraction of the segment.
struct Closest {
    // Hits have to come in below this value, so one exactly at the far end is not taken.
    float fraction = 1.0f;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

// Exact ray tests for boxes and spheres in the shape's frame. Bullet's iterative convex cast
// stops a few millimetres short of the surface and costs about a microsecond; wheels read
// their suspension travel from these hits several times a step. Returns false for other shapes.
bool analyticHit(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                 const btVector3& to, float& fraction, btVector3& normal) {
    const int type = shape.getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
    // From here on the function returns true even for a miss, as true means only that the shape
    // was handled. A fraction left at -1 tells the caller there was no hit.
    fraction = -1;
    const btTransform inverse = pose.inverse();
    const btVector3 a = inverse * from;
    // The direction is not normalized, so the t values below are fractions of the segment. The
    // pose has no scale, so they hold in world space too.
    const btVector3 d = inverse * to - a;
    if (type == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        float enter = -1e30f, leave = 1e30f;
        int axisIn = -1;
        for (int axis = 0; axis < 3; ++axis) {
            // A segment parallel to these two faces either misses the box or is not limited by
            // them; dividing by its near-zero component would be useless.
            if (std::fabs(d[axis]) < 1e-12f) {
                if (std::fabs(a[axis]) > half[axis]) return true;
                continue;
            }
            // With half extent 1, start -5 and direction 10 on this axis, the segment enters at
            // (-1 + 5) / 10 = 0.4 and leaves at (1 + 5) / 10 = 0.6.
            float t0 = (-half[axis] - a[axis]) / d[axis];
            float t1 = (half[axis] - a[axis]) / d[axis];
            if (t0 > t1) std::swap(t0, t1);
            // The segment is inside the box only once it has passed the entry of all axes, so the
            // latest entry is the hit and its axis tells which face was struck.
            if (t0 > enter) {
                enter = t0;
                axisIn = axis;
            }
            leave = std::min(leave, t1);
        }
        // A ray that starts inside a shape does not hit it.
        if (axisIn < 0 || enter > leave || enter < 0 || enter > 1) return true;
        btVector3 n(0, 0, 0);
        // The normal faces against the ray: moving in +x, it strikes the -x face.
        n[axisIn] = d[axisIn] > 0 ? -1.0f : 1.0f;
        normal = pose.getBasis() * n;
        fraction = enter;
        return true;
    }
    const float r = static_cast<const btSphereShape&>(shape).getRadius();
    // Solves |a + d * t| = r with the factor 2 of the middle term cancelled. For r = 1, a = (-5,
    // 0, 0) and d = (10, 0, 0): dd = 100, ad = -50, aa = 24, disc = 100, so t = (50 - 10) / 100 =
    // 0.4.
    const float dd = d.dot(d), ad = a.dot(d), aa = a.dot(a) - r * r;
    const float disc = ad * ad - dd * aa;
    // A negative aa means the start lies inside the sphere, which counts as no hit, as with boxes.
    // The test on dd keeps a segment of no length away from the division below.
    if (dd <= 0 || disc < 0 || aa < 0) return true;
    const float t = (-ad - std::sqrt(disc)) / dd;
    if (t < 0 || t > 1) return true;
    normal = pose.getBasis() * (a + d * t).normalized();
    fraction = t;
    return true;
}

// Bullet's own test for the shapes without an exact one (meshes, capsules), filtered per
// compound child through the child index Bullet reports as the triangle index.
class BulletShapeHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    BulletShapeHit(const btVector3& from, const btVector3& to, const RayFilter& filter,
                   float closest)
        : ClosestRayResultCallback(from, to), filter_(filter) {
        // Starting from the best fraction so far lets Bullet discard anything farther away.
        m_closestHitFraction = closest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        Collider* c = colliderOf(result);
        // Returning the fraction unchanged keeps a refused hit from shortening the ray, so a
        // collider behind it can still be found.
        if (!c || !accepts(filter_, *c)) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    Collider* collider = nullptr;

private:
    static Collider* colliderOf(const btCollisionWorld::LocalRayResult& result) {
        const ObjectRecord* r = recordOf(result.m_collisionObject);
        if (!r) return nullptr;
        if (r->kind != ObjectRecord::Kind::Body) return r->collider;
        const auto* compound =
            static_cast<const btCompoundShape*>(result.m_collisionObject->getCollisionShape());
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
        return static_cast<Collider*>(compound->getChildShape(child)->getUserPointer());
    }
    const RayFilter& filter_;
};

class SegmentCast : public btBroadphaseRayCallback {
public:
    SegmentCast(const btVector3& from, const btVector3& to, const RayFilter& filter)
        : from_(from), to_(to), filter_(filter) {
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            // Bullet's box tests read these inverses and signs for each axis; the large value
            // stands in for a division by zero.
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The direction has length 1, so this is the segment's length, the limit for the
        // broadphase search.
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than fraction 0, so the remaining candidates are skipped.
        if (closest.fraction == 0) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectRecord* r = recordOf(object);
        // Without the null test, a filter that excludes nobody would skip the static colliders,
        // whose body is null as well.
        if (!r || (filter_.exclude && r->body == filter_.exclude)) return true;
        if (r->kind != ObjectRecord::Kind::Body) {
            if (accepts(filter_, *r->collider))
                test(*object, *object->getCollisionShape(), object->getWorldTransform(),
                     r->collider);
            return true;
        }
        const auto& compound = static_cast<const btCompoundShape&>(*object->getCollisionShape());
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape& shape = *compound.getChildShape(i);
            auto* c = static_cast<Collider*>(shape.getUserPointer());
            if (c && accepts(filter_, *c))
                test(*object, shape, object->getWorldTransform() * compound.getChildTransform(i),
                     c);
        }
        return true;
    }

    Closest closest;

private:
    void test(const btCollisionObject& object, const btCollisionShape& shape,
              const btTransform& pose, Collider* c) {
        float t;
        btVector3 normal;
        if (analyticHit(shape, pose, from_, to_, t, normal)) {
            // On equal fractions the collider found first stays.
            if (t >= 0 && t < closest.fraction) closest = {t, c, normal};
            return;
        }
        BulletShapeHit bullet(from_, to_, filter_, closest.fraction);
        // The shape and its pose are passed separately from the object, so a compound child is
        // tested at its own place.
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                        btTransform(btQuaternion::getIdentity(), to_),
                                        const_cast<btCollisionObject*>(&object), &shape, pose,
                                        bullet);
        if (bullet.collider && bullet.m_closestHitFraction < closest.fraction) {
            closest = {bullet.m_closestHitFraction, bullet.collider, bullet.m_hitNormalWorld};
        }
    }

    btVector3 from_, to_;
    const RayFilter& filter_;
};

// Clips the segment to a box; false when it misses. A long ray is cut down to the world's
// bounds first so its hit fraction keeps its precision.
bool clipToBox(btVector3& from, btVector3& to, const btVector3& lo, const btVector3& hi) {
    const btVector3 d = to - from;
    // Starting from 0 and 1 means clipping can only shorten the segment. From x = 0 to 1000
    // against bounds -11 to 11, the axis gives -0.011 and 0.011, so the range becomes 0 to 0.011
    // and the end moves to 11.
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - from[axis]) / d[axis];
        float b = (hi[axis] - from[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    // Both ends are computed from the old start, which the next line overwrites.
    const btVector3 start = from;
    from = start + d * t0;
    to = start + d * t1;
    return true;
}

}  // namespace

bool castSegment(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 const RayFilter& filter, RaycastHit& hit) {
    btVector3 lo, hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    // Without this margin, a surface lying right on the bounds could fall on the clipped end,
    // where hits are not taken.
    const btVector3 slack(1, 1, 1);
    btVector3 start = from, end = to;
    if (!clipToBox(start, end, lo - slack, hi + slack)) return false;

    SegmentCast cast(start, end, filter);
    world.getBroadphase()->rayTest(start, end, cast);
    if (!cast.closest.collider) return false;
    // The fraction belongs to the clipped segment, while the distance is measured from the
    // caller's start. A cast from x = -100 to 100 clipped to -11 to 11 with fraction 0.5 gives x =
    // 0 and distance 100.
    const btVector3 point = start.lerp(end, cast.closest.fraction);
    hit.point = fromBt(point);
    hit.normal = fromBt(cast.closest.normal).normalized();
    hit.distance = (point - from).length();
    hit.collider = cast.closest.collider;
    hit.rigidBody = cast.closest.collider->attachedRigidBody();
    return true;
}

}  // namespace engine::physics_internal
