#pragma once
// The Bullet side of a Collider. A collider is in one of four states: not in the world, a
// static collision object, a child shape of its body's compound, or a trigger object that
// follows its body (triggers never join a compound, so a body can carry solid and trigger
// colliders at once).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletTypes.h"

namespace engine {

class PhysicsWorld;

struct Collider::Internal {
    enum class Attachment : std::uint8_t { None, Static, Compound, AttachedTrigger };

    PhysicsWorld* world = nullptr;  // set while registered (enabled on an active object)
    std::uint64_t id = 0;           // creation sequence in its world; orders reports
    Attachment attachment = Attachment::None;
    RigidBody* body = nullptr;  // Compound, AttachedTrigger

    std::unique_ptr<btCollisionShape> shape;  // user pointer: the Collider
    Vector3 shapeScale;                       // lossy scale the shape was built for
    bool shapeStale = true;
    // Mesh storage the triangle shape points into (scale baked in).
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;

    std::unique_ptr<btCollisionObject> object;  // Static, AttachedTrigger
    physics_internal::ObjectRecord record;

    btTransform poseInBody =
        btTransform::getIdentity();     // relative to the body object, centre included
    std::uint64_t seenPoseVersion = 0;  // transform version last pushed to Bullet
};

}  // namespace engine
