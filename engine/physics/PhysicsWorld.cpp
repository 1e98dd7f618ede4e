/*
 * The public face of the physics world: calls are passed to an internal object that holds the
 * Bullet world, the bodies and colliders, the pre-step hooks and the layer table. A step hands
 * over to that object, which does the work.
 */
#include "engine/physics/PhysicsWorld.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/RigidBodyInternal.h"
#include "engine/physics/internal/WorldInternal.h"

namespace engine {

using namespace physics_internal;

PhysicsWorld::PhysicsWorld(Runtime& runtime) : internal_(std::make_unique<Internal>(runtime)) {}

// Defined here, where Internal is a complete type, as unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current() {
    return Runtime::current().service<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
    return fromBt(internal_->world.getGravity());
}

void PhysicsWorld::setGravity(Vector3 g) {
    internal_->world.setGravity(toBt(g));
    for (RigidBody* b : internal_->bodies) b->internal().body->activate();
}

std::uint64_t PhysicsWorld::addPreStepHook(const Object& owner, Hook hook) {
    const std::uint64_t id = internal_->nextHookId++;
    // The cast gives null when the owner is not a component, so such a hook has no enabled state
    // to test. The liveness is kept beside it to tell whether the owner still exists.
    internal_->hooks.push_back(std::make_shared<Internal::Hook>(Internal::Hook{
        id, dynamic_cast<const Component*>(&owner), owner.liveness(), std::move(hook)}));
    return id;
}

void PhysicsWorld::removePreStepHook(std::uint64_t id) {
    for (auto& hook : internal_->hooks) {
        // Only the id is cleared, since erasing from the list while a step walks it would upset
        // that walk.
        if (hook->id == id) hook->id = 0;  // dropped at the next step, even from inside one
    }
}

void PhysicsWorld::setRefreshAllStaticBounds(bool refresh) {
    internal_->world.setForceUpdateAllAabbs(refresh);
}

std::size_t PhysicsWorld::bodyCount() const {
    return internal_->bodies.size();
}

std::size_t PhysicsWorld::colliderCount() const {
    return internal_->colliders.size();
}

std::size_t PhysicsWorld::bulletObjectCount() const {
    return static_cast<std::size_t>(internal_->world.getNumCollisionObjects());
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return internal_->layers.collide(a, b);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!LayerTable::valid(a) || !LayerTable::valid(b)) {
        Log::error("layer collision " + std::to_string(a) + "/" + std::to_string(b) +
                   " refused: layers are 0..31");
        return;
    }
    // Nothing to do when the table already agrees: ignoring a pair that does not collide compares
    // false with false and skips the costly refresh of all pairs.
    if (internal_->layers.collide(a, b) == !ignore) return;
    internal_->layers.set(a, b, !ignore);
    internal_->refreshAllPairs();
}

void PhysicsWorld::physicsStep(double fixedStep) {
    internal_->step(static_cast<float>(fixedStep));
}

}  // namespace engine
