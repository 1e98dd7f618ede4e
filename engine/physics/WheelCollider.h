#pragma once
// A ray-cast wheel on a child object of a car, pushing the car's rigid body (the nearest one
// above it). The object sits at the wheel's centre at full compression; the suspension
// extends from there down the car's −y by up to suspensionDistance. Rays only: a wheel never
// touches triggers or makes contacts.
//
// Each physics step, before the world advances, the wheels of one body work together (see
// WheelGroup): one ray per wheel, then two sub-steps in which every wheel reads the same copy
// of the body's velocities, and one summed impulse on the body. Per wheel and sub-step:
//   load = max(0, share × g + spring × compression + damper × compression rate), where the
//     share is the wheel's part of the car's mass (lever rule about the centre of mass), g is
//     gravity along the ground's normal, the compression is measured from the target
//     position (so a car at rest sits there whatever the spring, on a slope too) and the rate
//     comes from the contact point's velocity along the normal (a teleported car gets no
//     kick);
//   forward force and wheel spin solved together (WheelSpin.h, WheelTyre.h), sideways force
//     from the sideways slip, both bounded by the friction circle;
//   forces act at the contact point raised by forceAppPointDistance along the car's up.
// Slips (see WheelSlip.h for the exact formulas):
//   forwardSlip = (ω r − v_long) / max(|v_long|, |ω r|, 1 m/s), dimensionless, positive when
//     the wheel spins faster than the ground (wheelspin), negative when it is slower (braking,
//     a locked wheel reads −1 at speed);
//   sidewaysSlip = atan(v_lat / (|v_long| + 1 m/s)), radians, positive when the contact slides
//     to the wheel's right; about the slide angle at speed.
//   Both stay finite and small at zero speed and zero spin; below 1e−5 they read 0.
// Low speed: while the contact moves slower than 0.2 m/s in the ground plane, the tread
// slower than 0.2 m/s and no wheel of the car has motor torque, the tyre holds the car
// (against its slide and gravity's pull along the ground) and reports slips of 0; a braked
// wheel then stays still.
//
// Setters refuse bad values with an error log naming the wheel and keep the old value: a
// radius, mass or wheel damping rate must be above 0, a suspension distance, spring or damper
// not negative, the target position within 0..1, a brake torque not negative, a friction
// curve usable (WheelFrictionCurve::problem), and every value finite. The motor torque, brake
// torque and steer angle, which a car sets every step, say a non-finite value once per wheel
// and each of them, then refuse it quietly.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FiniteGuard.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"
#include "engine/physics/WheelSpring.h"

namespace engine {

class Collider;
class RigidBody;
class WheelGroup;

class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    float radius() const { return radius_; }  // m
    void setRadius(float metres);
    float mass() const { return mass_; }  // kg; the wheel's inertia is 0.5 mass radius²
    void setMass(float kg);
    float suspensionDistance() const { return suspensionDistance_; }  // m
    void setSuspensionDistance(float metres);
    const WheelSpring& suspensionSpring() const { return spring_; }
    void setSuspensionSpring(const WheelSpring& spring);
    float wheelDampingRate() const { return dampingRate_; }  // N·m·s/rad
    void setWheelDampingRate(float rate);
    float forceAppPointDistance() const { return forceAppPointDistance_; }  // m above the contact
    void setForceAppPointDistance(float metres);

    float motorTorque() const { return motorTorque_; }  // N·m, positive drives forward
    void setMotorTorque(float torque);
    float brakeTorque() const { return brakeTorque_; }  // N·m
    void setBrakeTorque(float torque);
    float steerAngle() const { return steerAngle_; }  // degrees about the car's up, positive right
    void setSteerAngle(float degrees);

    const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
    void setForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
    void setSidewaysFriction(const WheelFrictionCurve& curve);

    // Spin in revolutions per minute, positive rolling forward.
    float rpm() const;
    // The tyre's contact as of the last physics step (none before the first one); false and a
    // record of zeros without one.
    bool getGroundHit(WheelHit& hit) const;
    bool isGrounded() const { return grounded_; }
    // Where a visual wheel goes: at the suspension's current extension, turned by the steer
    // angle and by the wheel's spin about its axle.
    void getWorldPose(Vector3& position, Quaternion& rotation) const;
    // Current extension below the object, 0..suspensionDistance (full length when airborne).
    float suspensionExtension() const { return extension_; }  // m
    // The wheel's share of the car's mass, as of the last physics step.
    float sprungMass() const { return sprungMass_; }  // kg
    RigidBody* attachedRigidBody() const { return body_.tryGet(); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class WheelGroup;

    bool acceptEveryStep(float value, unsigned kind, std::string_view what);

    // The car's frame for one physics step.
    struct StepFrame {
        RigidBody* body;
        Vector3 centerOfMass;  // world
        Vector3 up;            // the car's up
        Vector3 gravity;       // m/s²
    };
    // A copy of the car's velocities that the sub-steps advance.
    struct BodyVelocity {
        Vector3 linear;   // m/s, of the centre of mass
        Vector3 angular;  // rad/s
    };

    // WheelColliderStep.cpp
    void prepareStep(const StepFrame& frame, float sprungMass);
    Vector3 subStep(const StepFrame& frame, const BodyVelocity& velocity, float h,
                    bool carHasMotorTorque);
    void finishStep(const StepFrame& frame, float h);
    void becomeAirborne();
    void debugDraw(const StepFrame& frame, float h) const;

    void leaveGroup();
    float inertia() const { return 0.5f * mass_ * radius_ * radius_; }

    float radius_ = 0.34f;              // m
    float mass_ = 20.0f;                // kg
    float suspensionDistance_ = 0.25f;  // m
    WheelSpring spring_;
    float dampingRate_ = 0.25f;           // N·m·s/rad
    float forceAppPointDistance_ = 0.1f;  // m
    FiniteGuard finite_;                  // for the values set every step
    float motorTorque_ = 0;               // N·m
    float brakeTorque_ = 0;               // N·m
    float steerAngle_ = 0;                // degrees
    WheelFrictionCurve forwardFriction_{0.2f, 1.0f, 0.8f, 0.75f, 1.0f};
    WheelFrictionCurve sidewaysFriction_{0.25f, 1.0f, 0.5f, 0.75f, 1.0f};

    std::uint64_t creationIndex_;  // orders the wheels of a car
    Ref<RigidBody> body_;
    std::shared_ptr<WheelGroup> group_;

    // State carried between steps.
    float spin_ = 0;        // rad/s
    float spinAngle_ = 0;   // degrees, for the visual wheel
    float extension_;       // m
    float sprungMass_ = 0;  // kg
    bool grounded_ = false;
    WheelHit hit_;
    Ref<Collider> ground_;

    // This step's contact.
    Vector3 castOrigin_;         // world, start of the ray
    Vector3 applicationPoint_;   // world
    float compression_ = 0;      // m from the target position, positive compressed
    Ref<RigidBody> groundBody_;  // a dynamic body under the wheel, which gets the reaction
    Vector3 stepImpulse_;        // N·s applied this step, for the ground and the debug view
};

}  // namespace engine
