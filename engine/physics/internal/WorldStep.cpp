#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/ColliderInternal.h"
#include "engine/physics/internal/PoseMath.h"
#include "engine/physics/internal/RigidBodyInternal.h"
#include "engine/physics/internal/WorldInternal.h"

namespace engine {

using namespace physics_internal;
using Attachment = Collider::Internal::Attachment;

void PhysicsWorld::Internal::step(float h) {
    pushMovedTransforms();
    runHooks(h);
    applyPendingForces(h);
    // One internal step of exactly h per call: Bullet's clock gains h and spends it at once.
    world.stepSimulation(h, 1, h);
    if (staticTreeRebuildIn > 0 && --staticTreeRebuildIn == 0)
        broadphase.m_sets[1].optimizeTopDown(8);
    writeBack();
    contacts.report(dispatcher, runtime);
}

void PhysicsWorld::Internal::pushMovedTransforms() {
    if (!orphans.empty()) {
        std::vector<Collider*> waiting = std::move(orphans);
        orphans.clear();
        for (Collider* c : waiting) {
            const Collider::Internal& ci = c->internal();
            if (ci.world && ci.attachment == Attachment::None &&
                c->sceneObject().activeInHierarchy())
                attach(*c);
        }
    }
    for (RigidBody* b : bodies) {
        if (b->transform().poseVersion() != b->internal().writtenPoseVersion) teleportBody(*b);
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider& c = *colliders[i];
        Collider::Internal& ci = c.internal();
        const std::uint64_t version = c.transform().poseVersion();
        if (version == ci.seenPoseVersion) continue;
        ci.seenPoseVersion = version;
        const bool rescaled = !(c.transform().lossyScale() == ci.shapeScale);
        if (ci.attachment == Attachment::None || rescaled || ownerOf(c) != ci.body) {
            // Scaled, or moved under another body (or out from under one): rebuild.
            if (ci.attachment != Attachment::None || rescaled) colliderChanged(c);
            continue;
        }
        if (ci.attachment == Attachment::Static) {
            updateStatic(c);
        } else {
            updateChildPose(c);
        }
    }
}

void PhysicsWorld::Internal::runHooks(float h) {
    // Hooks may add hooks; shared ownership keeps a running one alive through reallocation.
    const std::size_t count = hooks.size();
    bool dropped = false;
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Hook> hook = hooks[i];
        if (hook->id == 0 || !hook->ownerAlive->alive) {
            dropped = true;
            continue;
        }
        if (hook->owner && !hook->owner->activeAndEnabled()) continue;
        runtime.dispatch(hook->owner, "physics pre-step hook", [&] { hook->call(h); });
    }
    if (dropped)
        std::erase_if(hooks, [](const auto& hk) { return hk->id == 0 || !hk->ownerAlive->alive; });
}

void PhysicsWorld::Internal::applyPendingForces(float h) {
    for (RigidBody* b : bodies) {
        RigidBody::Internal& bi = b->internal();
        btRigidBody& body = *bi.body;
        if (bi.pending && !b->isKinematic()) {
            using enum ForceMode;
            const auto& f = bi.linear;
            const auto& t = bi.angular;
            const btVector3 dv = (f[Force] * h + f[Impulse]) * body.getInvMass() +
                                 f[Acceleration] * h + f[VelocityChange];
            const btVector3 dw = body.getInvInertiaTensorWorld() * (t[Force] * h + t[Impulse]) +
                                 t[Acceleration] * h + t[VelocityChange];
            if (!dv.fuzzyZero() || !dw.fuzzyZero()) {
                body.setLinearVelocity(body.getLinearVelocity() + dv);
                body.setAngularVelocity(body.getAngularVelocity() + dw);
                body.activate();
            }
        }
        if (bi.pending) bi.clearPending();
        bi.stepStartVelocity = body.getLinearVelocity();
        bi.stepStartAngularVelocity = body.getAngularVelocity();
        bi.stepStartCenterOfMass = body.getCenterOfMassPosition();
        bi.activeAtStepStart = body.isActive();
    }
}

void PhysicsWorld::Internal::writeBack() {
    auto place = [](RigidBody& b) {
        const btTransform& pose = b.internal().body->getCenterOfMassTransform();
        const btQuaternion rotation = pose.getRotation().normalized();
        const btVector3 origin = pose.getOrigin() - quatRotate(rotation, toBt(b.centerOfMass()));
        b.transform().setPositionAndRotation(fromBt(origin), fromBt(rotation));
    };
    bool nested = false;
    for (RigidBody* b : bodies) {
        RigidBody::Internal& bi = b->internal();
        if (b->isKinematic() || (!bi.activeAtStepStart && !bi.body->isActive())) continue;
        btRigidBody& body = *bi.body;
        const btVector3 w = body.getAngularVelocity();
        const float limit = b->maxAngularVelocity();
        if (w.length2() > limit * limit) body.setAngularVelocity(w * (limit / w.length()));
        place(*b);
        nested = nested || bi.nested;
    }
    // A body below another body moved with its parent's write-back: put it back in place.
    if (nested) {
        for (RigidBody* b : bodies) {
            if (b->internal().nested && !b->isKinematic()) place(*b);
        }
    }
    for (RigidBody* b : bodies) {
        RigidBody::Internal& bi = b->internal();
        if (b->isKinematic() || (!bi.activeAtStepStart && !bi.body->isActive())) continue;
        bi.writtenPoseVersion = b->transform().poseVersion();
        for (Collider* c : bi.children)
            c->internal().seenPoseVersion = c->transform().poseVersion();
        for (Collider* c : bi.triggers)
            c->internal().seenPoseVersion = c->transform().poseVersion();
        placeCarriedTriggers(*b);
    }
}

}  // namespace engine
