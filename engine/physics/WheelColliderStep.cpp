// The wheel's part of a physics step: ray and suspension, tyre sub-steps, spin and drawing.
#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelSpin.h"
#include "engine/physics/WheelTyre.h"

namespace engine {
namespace {

// Compared in m/s with both the contact's slide and the tread's speed, so a wheel spinning on the
// spot or a sliding car is not held.
constexpr float holdSpeed = 0.2f;  // m/s: below this (contact and tread) a car at rest is held

}  // namespace

// Runs once per physics step, before the sub-steps. The contact found here stays fixed for all of
// them; only the velocities and the spin change in between. The ground body and the summed impulse
// are cleared first, so an early return leaves nothing of the last step for finishStep to apply.
void WheelCollider::prepareStep(const StepFrame& frame, float sprungMass) {
    sprungMass_ = sprungMass;
    groundBody_.reset();
    stepImpulse_ = Vector3::zero();

    const Vector3 position = transform().position();
    // Started a radius higher so a wheel pressed past full compression still finds the ground.
    castOrigin_ = position + frame.up * radius_;
    RaycastHit ray;
    // The ray starts a radius above the wheel's fully compressed centre and ends a radius below
    // its fully extended one, hence two radii are taken off the distance. With radius 0.34 and
    // suspension distance 0.3, a hit at 0.83 m gives an extension of 0.15 m.
    const bool hit =
        Physics::raycast(castOrigin_, -frame.up, ray, suspensionDistance_ + 2.0f * radius_,
                         layers::defaultQuery, QueryTriggers::Ignore, frame.body);
    const float extension = hit ? ray.distance - 2.0f * radius_ : 0.0f;
    if (!hit || extension > suspensionDistance_) return becomeAirborne();

    // Steering turns the wheel's right about the car's up, then the result is flattened onto the
    // ground. The heading is the cross product of that and the normal, so both directions lie in
    // the ground plane: right (1,0,0) and normal (0,1,0) give forward (0,0,1).
    const Vector3 right = Quaternion::angleAxis(steerAngle_, frame.up) * transform().right();
    const Vector3 sideways = Vector3::projectOnPlane(right, ray.normal).normalized();
    // A wheel lying flat on the ground (car on its side) has no rolling direction.
    if (sideways == Vector3::zero()) return becomeAirborne();

    grounded_ = true;
    extension_ = std::clamp(extension, 0.0f, suspensionDistance_);
    // Measured from the rest point, so it can be negative. With distance 0.3 and targetPosition
    // 0.5 the rest extension is 0.15: an extension of 0.05 gives +0.10, one of 0.25 gives -0.10.
    compression_ = suspensionDistance_ * (1.0f - spring_.targetPosition) - extension_;
    // WheelGroup takes the torque arm from this point, while contact velocity is still measured at
    // the hit point.
    applicationPoint_ = ray.point + frame.up * forceAppPointDistance_;
    ground_ = ray.collider;
    if (ray.rigidBody && !ray.rigidBody->isKinematic()) groundBody_ = ray.rigidBody;
    hit_.point = ray.point;
    hit_.normal = ray.normal;
    hit_.sidewaysDir = sideways;
    hit_.forwardDir = Vector3::cross(sideways, ray.normal);
    hit_.collider = nullptr;  // handed out through ground_, which knows when it is gone
}

// Leaves spin_ alone, so a wheel that lifts off keeps turning and subStep carries its speed on.
void WheelCollider::becomeAirborne() {
    grounded_ = false;
    extension_ = suspensionDistance_;
    compression_ = 0;
    hit_ = WheelHit{};
    ground_.reset();
}

Vector3 WheelCollider::subStep(const StepFrame& frame, const BodyVelocity& velocity, float h,
                               bool carHasMotorTorque) {
    // With no tyre force passed in, only motor, brake and damping change the spin, and the car
    // gets no push.
    if (!grounded_) {
        spin_ = WheelSpin::advance({.spin = spin_,
                                    .motorTorque = motorTorque_,
                                    .brakeTorque = brakeTorque_,
                                    .radius = radius_,
                                    .inertia = inertia(),
                                    .dampingRate = dampingRate_,
                                    .step = h});
        return Vector3::zero();
    }
    const Vector3 normal = hit_.normal;
    Vector3 contactVelocity =
        velocity.linear + Vector3::cross(velocity.angular, hit_.point - frame.centerOfMass);
    if (const RigidBody* ground = groundBody_.tryGet())
        contactVelocity -= ground->pointVelocity(hit_.point);
    const float normalSpeed = Vector3::dot(contactVelocity, normal);
    // The sprung weight is part of the load, so the spring carries only the departure from rest
    // and the ride height does not depend on mass. For 300 kg on flat ground at 9.81 m/s², 0.02 m
    // of compression and sinking at 0.1 m/s, the default spring gives 2943 + 700 + 450 = 4093 N.
    // The clamp keeps the ground from pulling the car down.
    const float weight = sprungMass_ * std::max(0.0f, -Vector3::dot(frame.gravity, normal));
    const float load =
        std::max(0.0f, weight + spring_.spring * compression_ - spring_.damper * normalSpeed);
    const float longitudinalSpeed = Vector3::dot(contactVelocity, hit_.forwardDir);
    const float lateralSpeed = Vector3::dot(contactVelocity, hit_.sidewaysDir);
    const Vector3 planeVelocity = contactVelocity - normal * normalSpeed;
    const float gripLimit = load * std::max(forwardFriction_.peak(), sidewaysFriction_.peak());

    Vector3 tyreForce;
    // Motor torque on one wheel releases them all, so undriven wheels do not hold back a car that
    // is pulling away.
    if (!carHasMotorTorque && planeVelocity.magnitude() < holdSpeed &&
        std::fabs(spin_ * radius_) < holdSpeed) {
        // Hold: take half the slide away each sub-step and cancel gravity's pull along the
        // ground, so a parked car neither jitters nor creeps down a slope.
        const Vector3 planeGravity = frame.gravity - normal * Vector3::dot(frame.gravity, normal);
        // The factor 0.5 / h becomes half the slide's momentum once multiplied by h: 300 kg
        // sliding at 0.1 m/s gets 15 N·s against it. The clamp lets the car slide where the slope
        // asks for more than the tyres can grip.
        tyreForce = Vector3::clampMagnitude(
            -(planeVelocity * (0.5f / h) + planeGravity) * sprungMass_, gripLimit);
        // A braked wheel is locked; a free one is set to roll with the ground, so its slip is zero
        // when the hold ends.
        spin_ = brakeTorque_ > 0.0f ? 0.0f : longitudinalSpeed / radius_;
        hit_.forwardSlip = 0;
        hit_.sidewaysSlip = 0;
    } else {
        const WheelTyreResult tyre = WheelTyre::solve({.load = load,
                                                       .longitudinalSpeed = longitudinalSpeed,
                                                       .lateralSpeed = lateralSpeed,
                                                       .spin = spin_,
                                                       .motorTorque = motorTorque_,
                                                       .brakeTorque = brakeTorque_,
                                                       .radius = radius_,
                                                       .inertia = inertia(),
                                                       .dampingRate = dampingRate_,
                                                       .step = h,
                                                       .forwardFriction = forwardFriction_,
                                                       .sidewaysFriction = sidewaysFriction_});
        // The new spin is where the next sub-step starts, so it must be stored together with the
        // force that was solved for it.
        spin_ = tyre.spin;
        tyreForce = hit_.forwardDir * tyre.longitudinalForce + hit_.sidewaysDir * tyre.lateralForce;
        hit_.forwardSlip = tyre.forwardSlip;
        hit_.sidewaysSlip = tyre.sidewaysSlip;
    }
    // Overwritten by each sub-step, as are the slips, so after the step hit_ describes the last
    // one.
    hit_.force = load;
    const Vector3 impulse = (normal * load + tyreForce) * h;
    stepImpulse_ += impulse;
    return impulse;
}

// Needs the sub-steps to be done: it turns the wheel by the final spin over the whole step and
// pushes the ground with the summed impulse reversed. The angle keeps its sign, so a wheel rolling
// backwards can read below 0.
void WheelCollider::finishStep(const StepFrame& frame, float h) {
    spinAngle_ = std::fmod(spinAngle_ + spin_ * h * math::rad2Deg, 360.0f);
    if (RigidBody* ground = groundBody_.tryGet(); ground && !(stepImpulse_ == Vector3::zero()))
        ground->addForceAtPosition(-stepImpulse_, hit_.point, ForceMode::Impulse);
    if (DebugDraw::enabled()) debugDraw(frame, h);
}

void WheelCollider::debugDraw(const StepFrame& frame, float h) const {
    const float reach = suspensionDistance_ + 2.0f * radius_;
    if (!grounded_) {
        DebugDraw::ray(castOrigin_, -frame.up * reach, Color::red());
        return;
    }
    DebugDraw::line(castOrigin_, hit_.point, Color::green());
    DebugDraw::wireSphere(hit_.point, 0.05f, Color::green());
    // Forces drawn at 1 m per wheel weight: the load up the normal, the tyre's push in blue.
    const float weight = std::max(1.0f, sprungMass_ * frame.gravity.magnitude());
    // Dividing by h turns the summed impulse into the step's mean force, whereas the white ray
    // shows the last sub-step's load. 30 N·s over 0.02 s is 1500 N, drawn 0.5 m long for a weight
    // of 3000 N.
    const Vector3 tyre = Vector3::projectOnPlane(stepImpulse_, hit_.normal) / (weight * h);
    DebugDraw::ray(applicationPoint_, hit_.normal * (hit_.force / weight), Color::white());
    DebugDraw::ray(applicationPoint_, tyre, Color::blue());
}

}  // namespace engine
