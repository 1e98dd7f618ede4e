/*
 * Decides which pairs of objects Bullet's broadphase keeps. Bullet calls needBroadphaseCollision
 * with two proxies, which are traced to their records and handed to shouldPair; that rules pairs
 * out by kind and owner before it asks the layer table.
 */
#include "engine/physics/internal/LayerFilter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_internal {

int layerOf(const ObjectRecord& record) {
    if (record.kind == ObjectRecord::Kind::Body) return record.body->sceneObject().layer();
    return record.collider->sceneObject().layer();
}

bool isTrigger(const ObjectRecord& record) {
    return record.kind != ObjectRecord::Kind::Body && record.collider->isTrigger();
}

bool isDynamicBody(const ObjectRecord& record) {
    return record.kind == ObjectRecord::Kind::Body && !record.body->isKinematic();
}

bool LayerFilter::shouldPair(const ObjectRecord& a, const ObjectRecord& b,
                             const LayerTable& table) {
    const bool triggerA = isTrigger(a);
    const bool triggerB = isTrigger(b);
    if (triggerA && triggerB) return false;
    // The null test matters: two static colliders both have no body and must not count as parts of
    // the same one.
    if (a.body && a.body == b.body) return false;
    if (!isDynamicBody(a) && !isDynamicBody(b)) {
        // Kinematic bodies and carried triggers only report trigger overlaps with the still world.
        const bool movesA = a.kind != ObjectRecord::Kind::StaticCollider;
        const bool movesB = b.kind != ObjectRecord::Kind::StaticCollider;
        if (!movesA && !movesB) return false;
        // A kinematic body passes here against a static trigger but not against a static wall.
        if (!triggerA && !triggerB) return false;
    }
    return table.collide(layerOf(a), layerOf(b));
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                          btBroadphaseProxy* proxy1) const {
    const auto* a = recordOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const auto* b = recordOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    // Objects without a record pair with nothing.
    if (!a || !b) return false;
    return shouldPair(*a, *b, *table_);
}

}  // namespace engine::physics_internal
