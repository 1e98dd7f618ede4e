#include <algorithm>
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

namespace {

// The first static solid surface a swept shape runs into. Surfaces the motion runs along or
// leaves do not count, so a car scraping along a wall keeps going. Triangle meshes are left
// out: they are ground under the wheels, which a car does not cross, and sweeping a car's
// boxes over a mesh road cost as much as the rest of the step.
class StaticSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    StaticSweep(const btVector3& motion, int layer, const LayerTable& table)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), motion),
          motion_(motion),
          layer_(layer),
          table_(table) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectRecord* r = recordOf(object);
        return r && r->kind == ObjectRecord::Kind::StaticCollider && !r->collider->isTrigger() &&
               object->getCollisionShape()->isConvex() &&
               table_.collide(layer_, r->collider->sceneObject().layer());
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // Steeper than about 6 degrees into the surface.
        if (normal.dot(motion_) >= -0.1f * motion_.length()) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }

private:
    btVector3 motion_;
    int layer_;
    const LayerTable& table_;
};

}  // namespace

void PhysicsWorld::Internal::step(float h) {
    pushMovedTransforms();
    runHooks(h);
    applyPendingForces(h);
    // One internal step of exactly h per call: Bullet's clock gains h and spends it at once.
    world.stepSimulation(h, 1, h);
    sweepContinuousBodies(h);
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
        bi.stepStartPose = body.getCenterOfMassTransform();
        bi.activeAtStepStart = body.isActive();
    }
}

void PhysicsWorld::Internal::sweepContinuousBodies(float h) {
    constexpr float backOff = 0.005f;  // m left between the body and the surface it stops at
    for (RigidBody* b : bodies) {
        if (!b->continuousCollision() || b->isKinematic()) continue;
        RigidBody::Internal& bi = b->internal();
        btRigidBody& body = *bi.body;
        const btTransform& start = bi.stepStartPose;
        const btTransform end = body.getCenterOfMassTransform();
        const btVector3 motion = end.getOrigin() - start.getOrigin();
        const float travel = motion.length();
        if (travel < RigidBody::continuousCollisionSpeed * h) continue;
        float first = 1;
        btVector3 normal(0, 0, 0);
        auto sweepShape = [&](const btConvexShape& shape, const btTransform& placed) {
            StaticSweep sweep(motion, b->sceneObject().layer(), layers);
            world.convexSweepTest(&shape, start * placed, end * placed, sweep);
            if (sweep.hasHit() && sweep.m_closestHitFraction < first) {
                first = sweep.m_closestHitFraction;
                normal = sweep.m_hitNormalWorld.normalized();
            }
        };
        const int shapes = bi.compound.getNumChildShapes();
        if (shapes == 1 && bi.compound.getChildShape(0)->isConvex()) {
            sweepShape(*static_cast<const btConvexShape*>(bi.compound.getChildShape(0)),
                       bi.compound.getChildTransform(0));
        } else if (shapes > 1) {
            // One sweep of the box around all the shapes instead of one per shape: a sweep
            // costs about as much as the rest of the body's step, and the box stops the body
            // at most a little early.
            btVector3 lower, upper;
            bi.compound.getAabb(btTransform::getIdentity(), lower, upper);
            const btBoxShape bounds((upper - lower) * 0.5f);
            sweepShape(bounds, btTransform(btQuaternion::getIdentity(), (lower + upper) * 0.5f));
        }
        if (first >= 1) continue;
        // Stop at the surface and lose the speed into it, as a contact without bounce would.
        const float f = std::max(0.0f, first - backOff / travel);
        btTransform stopped;
        stopped.setOrigin(start.getOrigin().lerp(end.getOrigin(), f));
        stopped.setRotation(start.getRotation().slerp(end.getRotation(), f));
        body.setCenterOfMassTransform(stopped);
        body.setInterpolationWorldTransform(stopped);
        const btVector3 v = body.getLinearVelocity();
        const float into = v.dot(normal);
        if (into < 0) body.setLinearVelocity(v - normal * into);
        world.updateSingleAabb(&body);
    }
}

void PhysicsWorld::Internal::writeBack() {
    auto place = [](RigidBody& b) {
        const btTransform& pose = b.internal().body->getCenterOfMassTransform();
        const btQuaternion rotation = pose.getRotation().normalized();
        const btVector3 origin = pose.getOrigin() - quatRotate(rotation, toBt(b.centerOfMass()));
        b.transform().setPositionAndRotation(fromBt(origin), fromBt(rotation));
    };
    const auto moves = [](const RigidBody& b) {
        const RigidBody::Internal& bi = b.internal();
        return !b.isKinematic() && (bi.activeAtStepStart || bi.body->isActive());
    };
    // Where each moving body stood before the step (a teleport already applied), to draw from.
    for (RigidBody* b : bodies) {
        if (!moves(*b)) continue;
        b->internal().drawFromPosition = b->transform().position();
        b->internal().drawFromRotation = b->transform().rotation();
    }
    bool nested = false;
    for (RigidBody* b : bodies) {
        RigidBody::Internal& bi = b->internal();
        if (!moves(*b)) continue;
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
    const std::uint64_t step = Runtime::hasCurrent() ? Runtime::current().physicsStepCount() : 0;
    for (RigidBody* b : bodies) {
        RigidBody::Internal& bi = b->internal();
        if (!moves(*b)) continue;
        bi.writtenPoseVersion = b->transform().poseVersion();
        bi.drawToPosition = b->transform().position();
        bi.drawToRotation = b->transform().rotation();
        bi.drawStep = step;
        for (Collider* c : bi.children)
            c->internal().seenPoseVersion = c->transform().poseVersion();
        for (Collider* c : bi.triggers)
            c->internal().seenPoseVersion = c->transform().poseVersion();
        placeCarriedTriggers(*b);
    }
}

}  // namespace engine
