// Handling helpers: steering and traction helpers, stability check, anti-roll bars, the drift
// yaw assist, the handling adjustments per behaviour and the overturn reset.
#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

using engine::ForceMode;
using engine::Quaternion;
using engine::Vector3;
using engine::math::clamp;
using engine::math::clamp01;

namespace {

// Raises `value` to at least `floor`.
void atLeast(float& value, float floor) {
    value = std::max(value, floor);
}

}  // namespace

// Overwrites the car's own tuning fields. Most are only raised to a minimum or held within a
// range, so a setup already inside the limits survives; Custom leaves everything alone.
void Vexa_CarControllerV3::AdjustHandlingForBehavior(Vexa_Settings& settings) {
    using Behavior = Vexa_Settings::BehaviorType;
    // A floor, not a fixed value: bars of 5000 stay as they are under Simulator but become 10000
    // under Racing.
    const auto antiRollAtLeast = [this](float floor) {
        atLeast(antiRollFrontHorizontal, floor);
        atLeast(antiRollRearHorizontal, floor);
    };
    // The arcade behaviours lean on the helpers instead of the brake assists, with stiff bars
    // and quick shifts.
    const auto arcade = [&](float antiRoll) {
        tractionHelper = true;
        ABS = TCS = ESP = false;
        steeringHelper = true;
        antiRollAtLeast(antiRoll);
        // Longer shift delays are cut to 0.1 s; shorter ones stay.
        gearShiftingDelay = clamp(gearShiftingDelay, 0.0f, 0.1f);
    };
    const auto wideHighSpeedSteering = [this] {
        highspeedsteerAngle = clamp(highspeedsteerAngle, 30.0f, 50.0f);
        highspeedsteerAngleAtspeed = clamp(highspeedsteerAngleAtspeed, 100.0f, maxspeed);
    };

    switch (settings.behaviorType) {
        case Behavior::Simulator:
            antiRollAtLeast(1000);
            break;
        case Behavior::Racing:
            steeringHelper = true;
            tractionHelper = true;
            // A strength of 0.1 is raised to 0.25 here, while one of 0.6 is kept.
            steerHelperLinearVelStrength = clamp(steerHelperLinearVelStrength, 0.25f, 1.0f);
            steerHelperAngularVelStrength = clamp(steerHelperAngularVelStrength, 0.25f, 1.0f);
            tractionHelperStrength = clamp(tractionHelperStrength, 0.25f, 1.0f);
            antiRollAtLeast(10000);
            break;
        case Behavior::SemiArcade:
            arcade(10000);
            steerHelperLinearVelStrength = clamp(steerHelperLinearVelStrength, 0.5f, 1.0f);
            steerHelperAngularVelStrength = 1;
            tractionHelperStrength = clamp(tractionHelperStrength, 0.25f, 1.0f);
            break;
        case Behavior::Drift:
            arcade(20000);
            wideHighSpeedSteering();
            // The bounds are the wrong way round on purpose: below 0.5 gives 0.5, else 0.1.
            steerHelperAngularVelStrength = clamp(steerHelperAngularVelStrength, 0.5f, 0.1f);
            steerHelperLinearVelStrength = 1;
            // Nearly switches off the grip cut in TractionHelper(): at a yaw rate of 2 rad/s the
            // front stiffness is still 0.94.
            tractionHelperStrength = 0.03f;
            atLeast(engineTorque, 2000);
            break;
        case Behavior::Fun:
            arcade(20000);
            wideHighSpeedSteering();
            steerHelperLinearVelStrength = clamp(steerHelperLinearVelStrength, 0.5f, 1.0f);
            steerHelperAngularVelStrength = 1;
            break;
        case Behavior::Custom:
            break;
    }
}

// Nudges the car's yaw towards where the front wheels point, then turns its velocity along with
// the body. Both corrections need all wheels on the ground.
void Vexa_CarControllerV3::SteerHelper() {
    // The first call only creates the two markers; the help starts with the next one. They are
    // children of the car, so their local rotations are angles relative to it.
    if (!steeringDirection || !velocityDirection) {
        const auto marker = [this](const char* name, Vector3 localPosition) {
            engine::SceneObject& object = engine::SceneObject::create(name);
            object.transform().setParent(&transform(), false);
            object.transform().setLocalPosition(localPosition);
            object.transform().setLocalRotation(Quaternion::identity());
            object.transform().setLocalScale({0.1f, 0.1f, 3});
            return engine::Ref<engine::SceneObject>(object);
        };
        steeringDirection = marker("Steering Direction", {1, 2, 0});
        velocityDirection = marker("Velocity Direction", {-1, 2, 0});
        return;
    }
    for (const auto& wheel : allWheelColliders) {
        engine::WheelHit hit;
        wheel->wheelCollider().getGroundHit(hit);
        // A zero normal means that wheel has no ground contact, and a single one ends the call.
        // oldRotation then keeps its last value until all wheels touch again.
        if (hit.normal == Vector3::zero()) return;
    }

    const float dt = engine::Time::deltaTime();
    const float forward = forwardSpeed();
    // Yaw rate in degrees per second. The clamp fades it out near standstill and flips its sign in
    // reverse. At 0.5 rad/s and a forward speed above 1 it is about 28.6, which turns the velocity
    // marker towards 9.5 degrees.
    velocityAngle = rigid->angularVelocity().y * clamp(forward, -1.0f, 1.0f) * 57.29578f;

    engine::Transform& velocityMarker = velocityDirection->transform();
    engine::Transform& steeringMarker = steeringDirection->transform();
    velocityMarker.setLocalRotation(Quaternion::lerp(
        velocityMarker.localRotation(),
        Quaternion::angleAxis(clamp(velocityAngle / 3.0f, -45.0f, 45.0f), Vector3::up()), 20 * dt));
    steeringMarker.setLocalRotation(
        Quaternion::angleAxis(FrontLeftWheelCollider->wheelCollider().steerAngle(), Vector3::up()));

    // Quaternion::angle gives only the size of the difference, so the sign is taken from the y
    // parts, which grow with the yaw angle in this range.
    const float sign =
        steeringMarker.localRotation().y > velocityMarker.localRotation().y ? 1.0f : -1.0f;
    const float between =
        Quaternion::angle(steeringMarker.localRotation(), velocityMarker.localRotation());
    // The speed factor levels off at 10 / 600: markers 12 degrees apart at full strength give 0.2.
    // It is zero at rest and negative when rolling backwards.
    rigid->addRelativeTorque(Vector3::up() * (steerHelperAngularVelStrength * sign * between *
                                              (clamp(forward, -10.0f, 10.0f) / 600)),
                             ForceMode::VelocityChange);

    const float yaw = transform().eulerAngles().y;
    // Skips large jumps, such as the wrap from 359 to 1 degree or a turn made in the air, which
    // would throw the velocity sideways. Otherwise the velocity follows half the turn at full
    // strength: 4 degrees of yaw rotate it by 2.
    if (std::fabs(oldRotation - yaw) < 10) {
        const float turn = (yaw - oldRotation) * steerHelperLinearVelStrength * 0.5f;
        rigid->setVelocity(Quaternion::angleAxis(turn, Vector3::up()) * rigid->velocity());
    }
    // Stored even after a skipped jump, so the next call compares with the current yaw.
    oldRotation = yaw;
}

void Vexa_CarControllerV3::TractionHelper() {
    const Vector3 up = transform().up();
    Vector3 v = rigid->velocity();
    // Removes the part of the velocity along the car's up axis, so that slopes and bumps don't
    // count as sliding.
    v = (v - up * Vector3::dot(v, up)).normalized();
    // The slide angle in radians between the heading and the direction of travel. The clamp
    // matters because rounding can push the product just past 1, where asin gives NaN.
    angle =
        -std::asin(clamp(Vector3::dot(Vector3::cross(transform().forward(), v), up), -1.0f, 1.0f));
    angularVelo = rigid->angularVelocity().y;
    // Grip is cut only when the wheels are turned towards the direction of travel, that is, when
    // countersteering. With strength 0.25 and a yaw rate of 2 the stiffness becomes 0.5; in other
    // cases it goes back to 1.
    for (const auto* wheel : {&FrontLeftWheelCollider, &FrontRightWheelCollider}) {
        const float steer = (*wheel)->wheelCollider().steerAngle();
        (*wheel)->tractionHelpedSidewaysStiffness =
            angle * steer < 0 ? 1 - clamp01(tractionHelperStrength * std::fabs(angularVelo)) : 1.0f;
    }
}

void Vexa_CarControllerV3::ESPCheck() {
    const auto sideways = [](const engine::Ref<Vexa_WheelCollider>& wheel) {
        engine::WheelHit hit;
        wheel->wheelCollider().getGroundHit(hit);
        return hit.sidewaysSlip;
    };
    // The slips are added with their signs, so opposite slips on one axle cancel out: 0.2 and -0.2
    // count as none, while 0.15 on both sides counts as 0.3.
    frontSlip = sideways(FrontLeftWheelCollider) + sideways(FrontRightWheelCollider);
    rearSlip = sideways(RearLeftWheelCollider) + sideways(RearRightWheelCollider);
    underSteering = std::fabs(frontSlip) >= ESPThreshold;
    overSteering = std::fabs(rearSlip) >= ESPThreshold;
    // Either axle is enough, and both flags can be set at once.
    ESPAct = underSteering || overSteering;
}

// Compares how far the suspension is extended at two wheels and pushes them in opposite
// directions, which resists roll across each axle and pitch along each side.
void Vexa_CarControllerV3::AntiRollBars() {
    struct Travel {
        bool grounded;
        float travel;        // 0 fully compressed … 1 fully extended
        engine::Vector3 up;  // the wheel's up axis, along which the bar pushes
        engine::Vector3 at;  // m, the wheel's position, where it pushes
    };
    // Each wheel's pose is read once: the bars push every wheel twice.
    const auto travelOf = [](const engine::Ref<Vexa_WheelCollider>& component) {
        engine::WheelCollider& wheel = component->wheelCollider();
        engine::WheelHit hit;
        const bool grounded = wheel.getGroundHit(hit);
        float travel = 1;
        // A wheel in the air counts as fully extended. Its pose can stay empty because push()
        // skips it, though its partner on the ground still gets its force.
        if (!grounded) return Travel{false, travel, {}, {}};
        const engine::Transform& pose = wheel.transform();
        // Depth of the contact point below the wheel's origin. With a radius of 0.35, a depth of
        // 0.45 and a suspension distance of 0.2, the travel is 0.5.
        const float below = -pose.inverseTransformPoint(hit.point).y;
        travel = (below - wheel.radius()) / wheel.suspensionDistance();
        return Travel{true, travel, pose.up(), pose.position()};
    };
    const auto push = [this](const Travel& t, float force) {
        if (t.grounded) rigid->addForceAtPosition(t.up * force, t.at);
    };
    const Travel fl = travelOf(FrontLeftWheelCollider);
    const Travel fr = travelOf(FrontRightWheelCollider);
    const Travel rl = travelOf(RearLeftWheelCollider);
    const Travel rr = travelOf(RearRightWheelCollider);

    // With travel 0.3 on the left, 0.7 on the right and a bar of 10000, this is -4000: the
    // compressed left side is pushed up by 4000 and the right side down by as much.
    const float front = (fl.travel - fr.travel) * antiRollFrontHorizontal;
    push(fl, -front);
    push(fr, front);
    const float rear = (rl.travel - rr.travel) * antiRollRearHorizontal;
    push(rl, -rear);
    push(rr, rear);
    // The same rule between front and rear, against diving and squatting.
    const float left = (fl.travel - rl.travel) * antiRollVertical;
    push(fl, -left);
    push(rl, left);
    const float right = (fr.travel - rr.travel) * antiRollVertical;
    push(fr, -right);
    push(rr, right);
}

void Vexa_CarControllerV3::DriftYawAssist() {
    // Without contact at this wheel there is no assist.
    if (!hasGroundHit(RearLeftWheelCollider)) return;
    // A product, so it needs both steering and gas: half steering at full gas gives 0.5. It turns
    // the other way in reverse and vanishes in neutral.
    rigid->addRelativeTorque(
        Vector3::up() * (steerInput * _gasInput() * static_cast<float>(direction)),
        ForceMode::Acceleration);
}

void Vexa_CarControllerV3::ResetCar() {
    if (speed >= 5 || rigid->isKinematic() || !VexaSettings().autoReset) return;
    const Vector3 euler = transform().eulerAngles();
    // Roll runs from 0 to 360, so a lean of 10 degrees the other way reads as 350 and is fine.
    // Between 60 and 300 the car counts as overturned.
    if (euler.z <= 60 || euler.z >= 300) return;
    resetTime += engine::Time::deltaTime();
    if (resetTime <= 3) return;
    // Keeps the heading but drops pitch and roll; the lift of 3 below makes room for the car to
    // come down on its wheels.
    transform().setRotation(Quaternion::euler(0, euler.y, 0));
    transform().setPosition(transform().position() + Vector3{0, 3, 0});
    resetTime = 0;
}

void Vexa_CarControllerV3::SteeringWheelAngle() {
    if (!SteeringWheel) return;
    const float turn =
        FrontLeftWheelCollider->wheelCollider().steerAngle() * steeringWheelAngleMultiplier;
    Vector3 axis = Vector3::forward();
    if (steeringWheelRotateAround == SteeringWheelRotateAround::XAxis) axis = Vector3::right();
    if (steeringWheelRotateAround == SteeringWheelRotateAround::YAxis) axis = Vector3::up();
    // Built from the stored original rotation each time, so the turns don't add up from call to
    // call.
    SteeringWheel->transform().setLocalRotation(orgSteeringWheelRot *
                                                Quaternion::angleAxis(turn, axis));
}

}  // namespace game
