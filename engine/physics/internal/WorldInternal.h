#pragma once
// The Bullet side of a PhysicsWorld: one btDiscreteDynamicsWorld, single-threaded, float,
// and the bookkeeping that ties scene objects to Bullet objects. Split by concern:
// WorldAttachment.cpp (colliders and bodies joining and leaving), WorldStep.cpp (the step).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletTypes.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/LayerFilter.h"
#include "engine/physics/internal/LayerTable.h"

namespace engine {

class Collider;
class RigidBody;

struct PhysicsWorld::Internal {
    explicit Internal(Runtime& runtime);
    ~Internal();

    Runtime& runtime;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    physics_internal::LayerTable layers;
    physics_internal::LayerFilter filter{layers};
    physics_internal::ContactTracker contacts;

    std::vector<Collider*> colliders;  // registered, in registration order
    std::vector<RigidBody*> bodies;    // registered, in registration order
    std::vector<Collider*>
        orphans;  // colliders whose body left; attached again before the next step
    std::uint64_t nextId = 1;
    // Steps until the static broadphase tree is rebuilt. Bullet grows that tree leaf by leaf as
    // static colliders settle into it (two steps after they appear or move), and a ring of walls
    // around a large ground grown that way makes every ray walk most of it (500 ns against
    // 165 ns on the test track).
    int staticTreeRebuildIn = 0;

    struct Hook {
        std::uint64_t id;
        const Component* owner;  // nullptr when the owner is not a component
        std::shared_ptr<Liveness> ownerAlive;
        PhysicsWorld::Hook call;
    };
    std::vector<std::shared_ptr<Hook>> hooks;
    std::uint64_t nextHookId = 1;

    // WorldAttachment.cpp
    void registerCollider(Collider& c);
    void unregisterCollider(Collider& c);
    void colliderChanged(Collider& c);  // shape, trigger flag or centre
    void materialChanged(Collider& c);
    void registerBody(RigidBody& b);
    void unregisterBody(RigidBody& b);
    void bodyTypeChanged(RigidBody& b);  // kinematic flag, gravity
    void teleportBody(RigidBody& b);     // from its transform, keeping velocities
    void refreshAllPairs();

    // WorldStep.cpp
    void step(float h);
    void pushMovedTransforms();
    void runHooks(float h);
    void applyPendingForces(float h);
    void sweepContinuousBodies(float h);
    void writeBack();

private:
    void attach(Collider& c);
    void detach(Collider& c);
    void attachStatic(Collider& c);
    void attachTrigger(Collider& c, RigidBody& b);
    void attachChild(Collider& c, RigidBody& b);
    void updateStatic(Collider& c);
    void updateChildPose(Collider& c);
    void placeCarriedTriggers(RigidBody& b);
    void wakeBodiesTouching(const btCollisionObject& object);
    void applyMaterial(btCollisionObject& object, const Collider& c) const;
    RigidBody* ownerOf(const Collider& c) const;
};

}  // namespace engine
