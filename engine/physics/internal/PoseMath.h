#pragma once
// World poses of objects and collider shapes, as Bullet transforms. Poses carry no scale:
// scale goes into the shapes themselves.
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletTypes.h"

namespace engine::physics_internal {

inline btTransform objectPose(const Transform& t) {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

inline Vector3 absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The shape's own frame: the object's pose moved to the collider's (scaled) centre.
inline btTransform colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    const btTransform object = objectPose(t);
    const Vector3 centre = Vector3::scale(t.lossyScale(), c.center());
    return btTransform(object.getRotation(), object * toBt(centre));
}

}  // namespace engine::physics_internal
