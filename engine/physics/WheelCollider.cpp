/*
 * Holds the settings and lifecycle of a ray-cast car wheel; the suspension and tyre forces are not
 * worked out here. Setters check a value before storing it, so a refused one leaves the old
 * setting in force. Enabling a wheel finds the rigid body on or above it and joins that body's
 * WheelGroup, which is a friend and shares the wheel's private state. Disabling, destroying or
 * re-enabling it leaves the group first. The read-outs (rpm, ground hit, pose) compute from the
 * spin, extension and contact carried between steps.
 */
#include "engine/physics/WheelCollider.h"

#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelGroup.h"

namespace engine {
namespace {

// Atomic, so wheels constructed on different threads still get distinct indices.
std::atomic<std::uint64_t> nextCreationIndex{1};

enum class Range { AboveZero, ZeroOrMore, Any };

bool accepts(Range range, float v) {
    if (!std::isfinite(v)) return false;
    return range == Range::Any || v > 0.0f || (range == Range::ZeroOrMore && v == 0.0f);
}

const char* expectation(Range range) {
    switch (range) {
        case Range::AboveZero:
            return "a finite value above 0";
        case Range::ZeroOrMore:
            return "a finite value of 0 or more";
        case Range::Any:
            break;
    }
    return "a finite value";
}

// Stores `value` when it is in range; otherwise logs why not and keeps the old value.
bool assign(const WheelCollider& wheel, float& field, float value, Range range, const char* what,
            const char* unit) {
    if (accepts(range, value)) {
        field = value;
        return true;
    }
    Log::error("WheelCollider on " + wheel.sceneObject().name() + ": " + what + " " +
               std::to_string(value) + " refused, expected " + expectation(range) + " " + unit +
               "; keeping " + std::to_string(field));
    return false;
}

// The curve is taken whole or not at all: one problem keeps all of the old curve.
void assignCurve(const WheelCollider& wheel, WheelFrictionCurve& field,
                 const WheelFrictionCurve& curve, const char* which) {
    if (const std::string problem = curve.problem(); !problem.empty()) {
        Log::error("WheelCollider on " + wheel.sceneObject().name() + ": " + which +
                   " friction curve refused, " + problem);
        return;
    }
    field = curve;
}

}  // namespace

// extension_ can start from suspensionDistance_ because that member is declared earlier and so is
// already initialised: a new wheel hangs at 0.25 m.
WheelCollider::WheelCollider()
    : creationIndex_(nextCreationIndex++), extension_(suspensionDistance_) {}

WheelCollider::~WheelCollider() {
    leaveGroup();
}

void WheelCollider::setRadius(float metres) {
    assign(*this, radius_, metres, Range::AboveZero, "radius", "m");
}

void WheelCollider::setMass(float kg) {
    assign(*this, mass_, kg, Range::AboveZero, "mass", "kg");
}

// A wheel off the ground hangs at full length, so its extension follows the new distance at once.
// A grounded wheel's extension comes from its contact and is left alone.
void WheelCollider::setSuspensionDistance(float metres) {
    if (assign(*this, suspensionDistance_, metres, Range::ZeroOrMore, "suspension distance", "m") &&
        !grounded_)
        extension_ = metres;
}

void WheelCollider::setSuspensionSpring(const WheelSpring& spring) {
    // Works on a copy so that a bad damper or target position cannot leave a new spring rate
    // stored beside old values.
    WheelSpring checked = spring_;
    if (!assign(*this, checked.spring, spring.spring, Range::ZeroOrMore, "spring", "N/m") ||
        !assign(*this, checked.damper, spring.damper, Range::ZeroOrMore, "damper", "N·s/m"))
        return;
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(spring.targetPosition >= 0.0f && spring.targetPosition <= 1.0f)) {
        Log::error("WheelCollider on " + sceneObject().name() + ": target position " +
                   std::to_string(spring.targetPosition) +
                   " refused, expected a value within 0..1; keeping " +
                   std::to_string(spring_.targetPosition));
        return;
    }
    checked.targetPosition = spring.targetPosition;
    spring_ = checked;
}

// Content sets the damping rate per ground material; a rate of 0 or less would let a wheel
// spin for ever (or speed up), so it is refused.
void WheelCollider::setWheelDampingRate(float rate) {
    assign(*this, dampingRate_, rate, Range::AboveZero, "wheel damping rate", "N·m·s/rad");
}

void WheelCollider::setForceAppPointDistance(float metres) {
    assign(*this, forceAppPointDistance_, metres, Range::Any, "force application point distance",
           "m");
}

// `kind` tells the values apart, so each needs its own number: a refused motor torque must not
// silence the first error about the steer angle.
bool WheelCollider::acceptEveryStep(float value, unsigned kind, std::string_view what) {
    return finite_.accept(value, kind, what,
                          [this] { return "WheelCollider on " + sceneObject().name(); });
}

void WheelCollider::setMotorTorque(float torque) {
    if (acceptEveryStep(torque, 0, "motor torque"))
        assign(*this, motorTorque_, torque, Range::Any, "motor torque", "N·m");
}

void WheelCollider::setBrakeTorque(float torque) {
    // Only non-finite values are quietened here. A negative brake torque passes this check and is
    // logged by assign on every call.
    if (acceptEveryStep(torque, 1, "brake torque"))
        assign(*this, brakeTorque_, torque, Range::ZeroOrMore, "brake torque", "N·m");
}

void WheelCollider::setSteerAngle(float degrees) {
    if (acceptEveryStep(degrees, 2, "steer angle"))
        assign(*this, steerAngle_, degrees, Range::Any, "steer angle", "degrees");
}

void WheelCollider::setForwardFriction(const WheelFrictionCurve& curve) {
    assignCurve(*this, forwardFriction_, curve, "forward");
}

void WheelCollider::setSidewaysFriction(const WheelFrictionCurve& curve) {
    assignCurve(*this, sidewaysFriction_, curve, "sideways");
}

float WheelCollider::rpm() const {
    // Radians per second to turns per minute: a spin of 10 gives about 95.5 rpm.
    return spin_ * 60.0f / (2.0f * math::pi);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) {
        hit = WheelHit{};
        return false;
    }
    hit = hit_;
    // The collider is looked up from ground_ at the time of the call, replacing whatever the
    // stored hit holds.
    hit.collider = ground_.tryGet();
    return true;
}

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
    const RigidBody* body = body_.tryGet();
    const Vector3 up = body ? body->transform().up() : transform().up();
    position = transform().position() - up * extension_;
    // Read right to left: spin about the wheel's own axle, then the object's rotation, then
    // steering about the car's up in world axes. Quaternion products do not commute, so another
    // order would tilt the axle as the wheel rolls.
    rotation = Quaternion::angleAxis(steerAngle_, up) * transform().rotation() *
               Quaternion::angleAxis(spinAngle_, Vector3::right());
}

void WheelCollider::onEnable() {
    leaveGroup();  // the car may be another one since the wheel was last enabled
    RigidBody* body = sceneObject().getComponentInParent<RigidBody>();
    if (!body) {
        Log::error("WheelCollider on " + sceneObject().name() +
                   ": no rigid body on it or above it; the wheel does nothing");
        return;
    }
    body_ = body;
    group_ = WheelGroup::join(*this, *body);
}

void WheelCollider::onDisable() {
    leaveGroup();
    // Clears the contact so a disabled wheel reports no ground. Spin and extension keep their last
    // values.
    grounded_ = false;
    hit_ = WheelHit{};
    ground_.reset();
}

void WheelCollider::onDestroy() {
    leaveGroup();
}

void WheelCollider::leaveGroup() {
    if (!group_) return;
    // The local pointer keeps the group alive until leave returns, even if this wheel held the
    // last reference. group_ is already empty by then, so a repeated call, as from onDisable,
    // onDestroy and the destructor in turn, does nothing.
    std::shared_ptr<WheelGroup> group = std::move(group_);
    group_.reset();
    group->leave(*this);
}

}  // namespace engine
