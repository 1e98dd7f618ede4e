/*
 * Steps all wheels of a body together on a private copy of its velocities, then hands the body one
 * total. The wheels share ownership of the group while the world's hook only watches it, so the
 * group ends with its last owner and its destructor takes the hook away. The list holds plain
 * pointers: a wheel enters through join and has to leave before it is destroyed.
 */
#include "engine/physics/WheelGroup.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelSprungMass.h"

namespace engine {

std::shared_ptr<WheelGroup> WheelGroup::join(WheelCollider& wheel, RigidBody& body) {
    std::shared_ptr<WheelGroup> group;
    // The search can also reach wheels whose group belongs to another body further down, hence the
    // comparison of bodies.
    for (WheelCollider* other : body.sceneObject().getComponentsInChildren<WheelCollider>(true)) {
        if (other != &wheel && other->group_ && other->group_->body() == &body) {
            group = other->group_;
            break;
        }
    }
    if (!group) {
        group = std::make_shared<WheelGroup>(body, wheel.sceneObject().runtime());
        // A shared pointer in the hook would keep the group alive, and the destructor that removes
        // the hook would not run.
        std::weak_ptr<WheelGroup> weak = group;
        PhysicsWorld& world = wheel.sceneObject().runtime().service<PhysicsWorld>();
        group->hookId_ = world.addPreStepHook(body, [weak](float h) {
            if (auto g = weak.lock()) g->step(h);
        });
    }
    auto& list = group->wheels_;
    // Joining twice keeps one entry. Inserting before the first later-created wheel keeps the
    // order independent of who joins first: 5 joining 3 and 7 lands between them.
    if (std::find(list.begin(), list.end(), &wheel) == list.end()) {
        auto at = std::find_if(list.begin(), list.end(), [&](const WheelCollider* w) {
            return w->creationIndex_ > wheel.creationIndex_;
        });
        list.insert(at, &wheel);
    }
    return group;
}

void WheelGroup::leave(WheelCollider& wheel) {
    std::erase(wheels_, &wheel);
}

WheelGroup::WheelGroup(RigidBody& body, Runtime& runtime) : body_(body), runtime_(&runtime) {}

WheelGroup::~WheelGroup() {
    // The world may already be gone when the last wheel lets go, so the lookup is allowed to find
    // nothing.
    if (PhysicsWorld* world = runtime_->findService<PhysicsWorld>())
        world->removePreStepHook(hookId_);
}

void WheelGroup::step(float h) {
    RigidBody* body = body_.tryGet();
    if (!body || wheels_.empty()) return;
    PhysicsWorld& world = runtime_->service<PhysicsWorld>();
    const Quaternion rotation = body->transform().rotation();
    const WheelCollider::StepFrame frame{body, body->worldCenterOfMass(), rotation * Vector3::up(),
                                         world.gravity()};

    std::vector<Vector2> offsets;
    offsets.reserve(wheels_.size());
    bool carHasMotorTorque = false;
    for (const WheelCollider* wheel : wheels_) {
        const Vector3 local =
            rotation.inverse() * (wheel->transform().position() - frame.centerOfMass);
        // The Vector2's y holds the forward offset z, as WheelSprungMass expects.
        offsets.emplace_back(local.x, local.z);
        carHasMotorTorque = carHasMotorTorque || wheel->motorTorque() != 0.0f;
    }
    const std::vector<float> shares = WheelSprungMass::shares(offsets, body->mass());
    for (std::size_t i = 0; i < wheels_.size(); ++i) wheels_[i]->prepareStep(frame, shares[i]);

    const bool dynamic = !body->isKinematic();
    // A kinematic body gets zero inverses, so its velocity copy stays constant while its wheels
    // still spin and press on the ground.
    const float inverseMass = dynamic ? 1.0f / body->mass() : 0.0f;
    const Matrix3 inverseInertia =
        dynamic ? body->inverseInertiaWorld() : Matrix3{{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
    // Gravity goes into the copy only, so later sub-steps see its effect without the body
    // receiving it from here.
    const Vector3 gravityStep = dynamic && body->useGravity() ? frame.gravity : Vector3::zero();

    WheelCollider::BodyVelocity velocity{body->velocity(), body->angularVelocity()};
    const float subStep = h / static_cast<float>(subSteps);
    Vector3 impulse, angularImpulse;
    for (int s = 0; s < subSteps; ++s) {
        Vector3 stepImpulse, stepAngularImpulse;
        for (WheelCollider* wheel : wheels_) {
            const Vector3 j = wheel->subStep(frame, velocity, subStep, carHasMotorTorque);
            stepImpulse += j;
            stepAngularImpulse += Vector3::cross(wheel->applicationPoint_ - frame.centerOfMass, j);
        }
        impulse += stepImpulse;
        angularImpulse += stepAngularImpulse;
        velocity.linear += stepImpulse * inverseMass + gravityStep * subStep;
        velocity.angular += inverseInertia * stepAngularImpulse;
    }
    if (dynamic) {
        // One impulse plus one torque about the centre of mass equals the separate pushes at the
        // wheels' application points.
        if (!(impulse == Vector3::zero())) body->addForce(impulse, ForceMode::Impulse);
        if (!(angularImpulse == Vector3::zero()))
            body->addTorque(angularImpulse, ForceMode::Impulse);
    }
    for (WheelCollider* wheel : wheels_) wheel->finishStep(frame, h);
}

}  // namespace engine
