#pragma once
// The rigid-body world of a runtime, as a runtime service. Each physics step it
//   1. pushes transforms that game code moved to their bodies (teleports),
//   2. runs the pre-step hooks (the wheel colliders of each car),
//   3. steps the world once by the fixed step,
//   4. writes body poses back to their transforms,
//   5. reports new trigger entries and contact starts: a pair starts when a manifold point
//      reaches distance <= 0 and ends when its manifolds hold no points; entries go to the
//      trigger's side first, contacts to the side created first; trigger entries come before
//      contact starts, each sorted by creation sequence. Applied forces wait for step 3.
// Bullet is stepped once per call by exactly the fixed step. Static colliders' bounds are
// refreshed only when they move. Queries see the world as of the last step, plus colliders
// and bodies added since and RigidBody::teleport; a transform moved by hand reaches the world
// at the next step.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Vector3.h"

namespace engine {

class PhysicsWorld : public RuntimeService {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    // The world of the current runtime, made on first use.
    static PhysicsWorld& current();

    Vector3 gravity() const;
    void setGravity(Vector3 g);

    // Work that must run each step before the world advances, in the order added. A hook
    // whose owner is gone is dropped; one whose owner is a component that is disabled or on
    // an inactive object is skipped. An exception is logged with the owner's names.
    using Hook = std::function<void(float fixedStep)>;
    std::uint64_t addPreStepHook(const Object& owner, Hook hook);
    void removePreStepHook(std::uint64_t id);

    // Whether layers a and b collide; changing it re-finds every pair, so set it up front.
    bool layersCollide(int a, int b) const;
    void ignoreLayerCollision(int a, int b, bool ignore);

    // Bullet's own refresh of every static bound each step, off by default (statics that move
    // refresh themselves). Benchmarks switch it on to measure what it costs.
    void setRefreshAllStaticBounds(bool refresh);

    // What is in the world now: rigid bodies, colliders, and the objects Bullet holds for them.
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    std::size_t bulletObjectCount() const;

    void physicsStep(double fixedStep) override;

    struct Internal;  // the Bullet side, private to engine/physics
    Internal& internal() { return *internal_; }

private:
    std::unique_ptr<Internal> internal_;
};

}  // namespace engine
