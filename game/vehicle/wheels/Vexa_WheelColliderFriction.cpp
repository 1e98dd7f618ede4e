// Friction: the behaviour presets applied at start, the ground under the tyre, and the drift
// model that trades front grip for sideways speed.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

using engine::math::clamp;
using Behavior = Vexa_Settings::BehaviorType;

namespace {

struct Preset {
    float forward[4];   // extremumSlip, extremumValue, asymptoteSlip, asymptoteValue
    float sideways[4];  // the same for the sideways curve
    float minimumForceAppPointDistance;  // m
};

// Indexed by behaviour, Simulator to Fun; Custom keeps the authored curves.
constexpr Preset presets[] = {
    {{0.2f, 1, 0.8f, 0.75f}, {0.25f, 1, 0.5f, 0.75f}, 0},      // Simulator
    {{0.2f, 1, 0.8f, 0.75f}, {0.3f, 1, 0.25f, 0.75f}, 0.25f},  // Racing
    {{0.2f, 2, 2, 2}, {0.25f, 2, 2, 2}, 0.35f},                // SemiArcade
    {{0.3f, 1, 0.8f, 1}, {0.3f, 1, 0.5f, 1}, 0.1f},            // Drift
    {{0.2f, 2, 2, 2}, {0.25f, 2, 2, 2}, 0.35f},                // Fun
};

}  // namespace

Vexa_WheelCollider::FrictionCurve Vexa_WheelCollider::SetFrictionCurves(FrictionCurve curve,
                                                                        float extremumSlip,
                                                                        float extremumValue,
                                                                        float asymptoteSlip,
                                                                        float asymptoteValue) {
    curve.extremumSlip = extremumSlip;
    curve.extremumValue = extremumValue;
    curve.asymptoteSlip = asymptoteSlip;
    curve.asymptoteValue = asymptoteValue;
    return curve;
}

void Vexa_WheelCollider::applyBehaviorPreset() {
    engine::WheelCollider& wheel = wheelCollider();
    Vexa_CarControllerV3& car = *carController;
    forwardFrictionCurve = wheel.forwardFriction();
    sidewaysFrictionCurve = wheel.sidewaysFriction();

    const Behavior behavior = VexaSettings().behaviorType;
    if (behavior != Behavior::Custom) {
        const Preset& p = presets[static_cast<int>(behavior)];
        forwardFrictionCurve = SetFrictionCurves(forwardFrictionCurve, p.forward[0], p.forward[1],
                                                 p.forward[2], p.forward[3]);
        sidewaysFrictionCurve = SetFrictionCurves(sidewaysFrictionCurve, p.sideways[0],
                                                  p.sideways[1], p.sideways[2], p.sideways[3]);
        wheel.setForceAppPointDistance(
            clamp(wheel.forceAppPointDistance(), p.minimumForceAppPointDistance, 1.0f));
    }

    if (behavior == Behavior::Drift &&
        car._wheelTypeChoise == Vexa_CarControllerV3::WheelType::FWD) {
        engine::Log::warning(
            "Current behavior mode is ''Drift'', but your vehicle named " + car.name() +
            " was FWD. You have to use RWD, AWD, or BIASED to rear wheels. Setting it to *RWD* "
            "now. ");
        car._wheelTypeChoise = Vexa_CarControllerV3::WheelType::RWD;
    }

    wheel.setForwardFriction(forwardFrictionCurve);
    wheel.setSidewaysFriction(sidewaysFrictionCurve);
}

int Vexa_WheelCollider::groundIndex(const engine::WheelHit& hit) {
    if (hit.point == engine::Vector3::zero()) return 0;
    const Vexa_GroundMaterials& table = VexaGroundMaterials();
    const engine::PhysicsMaterial* material =
        hit.collider ? hit.collider->material().get() : nullptr;
    if (const int listed = table.indexOf(material); listed >= 0) return listed;
    // A terrain's ground would be picked here from its splat map (the highest layer with a
    // weight at the wheel); no level has a terrain, so it reads as the default ground.
    return 0;
}

void Vexa_WheelCollider::Frictions(const engine::WheelHit& hit, int ground) {
    const Vexa_CarControllerV3& car = *carController;
    const auto& entry = VexaGroundMaterials().frictions.at(static_cast<std::size_t>(ground));
    // A pulled handbrake lets the rear end step out.
    const float handbrakeGrip = isRearWheel() && car.handbrakeInput > 0.75f ? 0.75f : 1.0f;
    forwardFrictionCurve.stiffness = entry.forwardStiffness;
    sidewaysFrictionCurve.stiffness =
        handbrakeGrip * entry.sidewaysStiffness * tractionHelpedSidewaysStiffness;

    if (VexaSettings().behaviorType == Behavior::Drift) DriftFriction(hit);

    engine::WheelCollider& wheel = wheelCollider();
    wheel.setForwardFriction(forwardFrictionCurve);
    wheel.setSidewaysFriction(sidewaysFrictionCurve);
    wheel.setWheelDampingRate(entry.damp);
    audioClip = entry.groundSound;
}

void Vexa_WheelCollider::DriftFriction(const engine::WheelHit& hit) {
    // The wheel object does not turn with the steering, so this is the car's sideways speed
    // at the wheel's mounting.
    const float x = transform().inverseTransformDirection(rigid->velocity()).x;
    const float v = (x * x / 10) + std::fabs(hit.forwardSlip * hit.forwardSlip) * 0.5f;

    // Lower bounds are tested first: on the rear wheels they win over the stiffness bounds.
    const float floor = isFrontWheel() ? 0.1f : 1.0f;
    const float asymptoteFloor = isFrontWheel() ? 0.1f : 1.2f;
    forwardFrictionCurve.extremumValue = clamp(1 - v, floor, maxForwardStiffness);
    forwardFrictionCurve.asymptoteValue = clamp(0.75f - v / 2, asymptoteFloor, minForwardStiffness);
    sidewaysFrictionCurve.extremumValue = clamp(1 - v, 0.5f, maxSidewaysStiffness);
    sidewaysFrictionCurve.asymptoteValue = clamp(0.75f - v / 2, 0.5f, minSidewaysStiffness);
}

}  // namespace game
