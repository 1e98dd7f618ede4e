#pragma once
// The Bullet side of a RigidBody: a btRigidBody whose shape is a compound of the solid
// colliders below it. The Bullet body sits at the centre of mass, so compound children are
// offset by -centreOfMass; forces and velocity changes wait in accumulators until the next
// world step.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletTypes.h"

namespace engine {

class PhysicsWorld;

struct RigidBody::Internal {
    PhysicsWorld* world = nullptr;  // set while registered
    std::uint64_t id = 0;           // creation sequence in its world
    bool inWorld = false;

    btCompoundShape compound;
    std::unique_ptr<btRigidBody> body;
    physics_internal::ObjectRecord record;

    std::vector<Collider*> children;  // compound children, in attach order
    std::vector<Collider*> triggers;  // triggers carried along
    btVector3 inertia{0, 0, 0};       // kg·m², principal moments for the current shape and mass
    bool centerOfMassSet = false;     // false: follows the colliders' volume centroid
    bool sleepAllowed = true;
    bool nested = false;                   // another body sits above it in the hierarchy
    std::uint64_t writtenPoseVersion = 0;  // transform version after our last write-back

    // The object's pose before and after the last step that moved it, for drawing between them.
    Vector3 drawFromPosition, drawToPosition;
    Quaternion drawFromRotation, drawToRotation;
    std::uint64_t drawStep = 0;  // the runtime's physics step count at that write-back

    // Pushes accumulated until the next step (world axes), one sum per ForceMode: N, m/s²,
    // N·s, m/s for forces and N·m, rad/s², N·m·s, rad/s for torques.
    struct Pushes {
        std::array<btVector3, 4> byMode;
        Pushes() { clear(); }
        void clear() { byMode.fill(btVector3(0, 0, 0)); }
        btVector3& operator[](ForceMode mode) { return byMode[static_cast<std::size_t>(mode)]; }
        const btVector3& operator[](ForceMode mode) const {
            return byMode[static_cast<std::size_t>(mode)];
        }
    };
    Pushes linear, angular;
    bool pending = false;
    void clearPending() {
        linear.clear();
        angular.clear();
        pending = false;
    }

    // State at the start of the last step, for contact reports.
    btVector3 stepStartVelocity{0, 0, 0}, stepStartAngularVelocity{0, 0, 0};
    btVector3 stepStartCenterOfMass{0, 0, 0};
    btTransform stepStartPose = btTransform::getIdentity();  // centre-of-mass pose
    bool activeAtStepStart = false;

    // Moves the centre of mass to `local` (object axes) keeping the object's pose: compound
    // children shift the other way and the velocity becomes that of the new point.
    void shiftCenterOfMass(RigidBody& self, Vector3 local);
    // Mass, inertia and (unless set by hand) the centre of mass from the current children.
    void updateMassProperties(RigidBody& self);
    // Bullet's mass and inertia from ours (a kinematic body has infinite mass there).
    void applyMass(RigidBody& self);
    // Kinematic or dynamic flags, mass, damping, gravity and sleeping on the Bullet body.
    void configure(RigidBody& self, const btVector3& worldGravity);
    // Bullet's pose for the body: the object's pose moved to the centre of mass.
    btTransform bodyPose(const RigidBody& self) const;

    btVector3 velocityAt(const btVector3& worldPoint) const {
        return stepStartVelocity +
               stepStartAngularVelocity.cross(worldPoint - stepStartCenterOfMass);
    }
};

}  // namespace engine
