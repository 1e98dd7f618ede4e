#pragma once
// Bullet-side types shared by the engine/physics sources. Private: only engine/physics .cpp
// files include this, so game code never sees a Bullet header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class RigidBody;

namespace physics_internal {

// Coordinates pass to Bullet unchanged (x right, y up, z forward); both sides rotate vectors
// with the same Hamilton product, so quaternions copy component by component.
inline btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// What a Bullet collision object stands for; the object's user pointer points at one.
struct ObjectRecord {
    enum class Kind : std::uint8_t {
        Body,             // a rigid body: its compound holds the solid colliders below it
        StaticCollider,   // a collider with no body above it (trigger or solid)
        AttachedTrigger,  // a trigger below a body, carried along with it
    };
    Kind kind = Kind::StaticCollider;
    RigidBody* body = nullptr;     // Body, AttachedTrigger
    Collider* collider = nullptr;  // StaticCollider, AttachedTrigger
};

inline const ObjectRecord* recordOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectRecord*>(object->getUserPointer()) : nullptr;
}

// Bullet's broadphase groups are not used: every object is in every group and the layer
// filter decides (see LayerFilter).
inline constexpr int allGroups = -1;

}  // namespace physics_internal
}  // namespace engine
