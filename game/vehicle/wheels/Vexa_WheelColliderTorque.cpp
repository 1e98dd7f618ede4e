// Drive layouts, motor torque with traction control, steering, brakes with anti-lock and the
// stability brakes.
#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

using engine::math::clamp;
using engine::math::clamp01;
using WheelType = Vexa_CarControllerV3::WheelType;

// The layout only selects which wheels call ApplyMotorTorque; a wheel it passes over keeps the
// motor torque last set on its engine wheel.
void Vexa_WheelCollider::DriveTorque() {
    Vexa_CarControllerV3& car = *carController;
    const float torque = car.engineTorque;
    switch (car._wheelTypeChoise) {
        case WheelType::FWD:
            if (isFrontWheel()) ApplyMotorTorque(torque);
            break;
        case WheelType::RWD:
            if (isRearWheel()) ApplyMotorTorque(torque);
            break;
        case WheelType::AWD:
            ApplyMotorTorque(torque);
            break;
        case WheelType::BIASED:
            // biasedWheelTorque is the rear share in percent: at 60, an engine torque of 1000
            // gives each front wheel 400 and each rear wheel 600.
            if (isFrontWheel()) ApplyMotorTorque(torque * (100 - car.biasedWheelTorque) / 100);
            if (isRearWheel()) ApplyMotorTorque(torque * car.biasedWheelTorque / 100);
            break;
    }
    // Under AWD an extra rear wheel is driven twice; this second call decides.
    if (car.applyEngineTorqueToExtraRearWheelColliders && isExtraRearWheel())
        ApplyMotorTorque(torque);
}

bool Vexa_WheelCollider::OverTorque() {
    const Vexa_CarControllerV3& car = *carController;
    return car.speed > car.maxspeed || !car.engineRunning;
}

void Vexa_WheelCollider::ApplyMotorTorque(float torque) {
    Vexa_CarControllerV3& car = *carController;
    engine::WheelCollider& wheel = wheelCollider();

    if (car.TCS) {
        engine::WheelHit hit;
        wheel.getGroundHit(hit);
        // Below 100 rpm in either direction traction control leaves the torque alone.
        if (std::fabs(wheel.rpm()) >= 100) {
            const float correction = hit.forwardSlip * torque * car.TCSStrength;
            if (hit.forwardSlip > startSlipValue) {
                car.TCSAct = true;
                // Takes torque off in proportion to slip: slip 0.5, torque 1000 and TCSStrength 1
                // leave 500. The bounds keep the correction from adding torque or removing more
                // than engineTorque.
                torque -= clamp(correction, 0.0f, car.engineTorque);
            } else {
                car.TCSAct = false;
                // For a positive torque only a negative slip changes anything here: −0.3 turns
                // 1000 into 700 at strength 1, while a slip from 0 to startSlipValue clamps to 0.
                torque += clamp(correction, -car.engineTorque, 0.0f);
            }
        } else {
            car.TCSAct = false;
        }
    }

    // Comes after traction control, so the cut holds whatever the correction did.
    if (OverTorque()) torque = 0;

    // A negative gear would wrap to a huge index, fail the size check below and give no drive.
    const auto gear = static_cast<std::size_t>(car.currentGear);
    // Until the car has built its gear curves there is nothing to drive with.
    const float curve =
        gear < car.engineTorqueCurve.size()
            ? car.engineTorqueCurve[gear].evaluate(wheelRPMToSpeed * float(car.direction))
            : 0.0f;
    // direction enters twice: at −1 a wheelRPMToSpeed of −20 reads the curve at 20, and the factor
    // here then makes the torque negative. A clutchInput of 1 cuts the drive completely.
    wheel.setMotorTorque(torque * (1 - car.clutchInput) * car._boostInput() * car._gasInput() *
                         (curve * float(car.direction)));
}

void Vexa_WheelCollider::ApplySteering() {
    Vexa_CarControllerV3& car = *carController;
    wheelCollider().setSteerAngle(
        clamp(car.steerAngle * car._steerInput(), -car.steerAngle, car.steerAngle));
}

void Vexa_WheelCollider::ApplyBrakeTorque(float brake) {
    Vexa_CarControllerV3& car = *carController;
    engine::WheelCollider& wheel = wheelCollider();
    // Anti-lock stands aside once the handbrake passes 0.1, so a pulled handbrake can lock the
    // wheel.
    if (car.ABS && car.handbrakeInput <= 0.1f) {
        engine::WheelHit hit;
        wheel.getGroundHit(hit);
        // brake is a torque, so any value from 1 up counts as 1 and the bare slip meets the
        // threshold. Tripping releases the brake entirely for this call.
        if (std::fabs(hit.forwardSlip) * clamp01(brake) >= car.ABSThreshold) {
            brake = 0;
            car.ABSAct = true;
        } else {
            car.ABSAct = false;
        }
    }
    wheel.setBrakeTorque(brake);
}

void Vexa_WheelCollider::Brakes() {
    Vexa_CarControllerV3& car = *carController;
    if (car.handbrakeInput > 0.5f) {
        // The front wheels keep whatever brake torque they had.
        if (isRearWheel()) ApplyBrakeTorque(car.brakeTorque * car.handbrakeInput);
        return;
    }
    const float pedal = car.brakeTorque * clamp(car._brakeInput(), 0.0f, 1.0f);
    // With brakeTorque 2000 and half pedal, a front wheel gets 1000 and any other wheel, extra
    // rear ones included, 500.
    ApplyBrakeTorque(isFrontWheel() ? pedal : pedal * 0.5f);
}

// ApplyBrakeTorque sets the torque and does not add to it, so on a wheel chosen here the later of
// this and Brakes decides.
void Vexa_WheelCollider::ESPBrakes() {
    Vexa_CarControllerV3& car = *carController;
    if (!car.ESP || car.handbrakeInput >= 0.5f) return;
    const float s = car.brakeTorque * car.ESPStrength;
    // Understeer brakes a front wheel, oversteer a rear one, each by the other axle's slide.
    if (car.underSteering) {
        // The sign of the slip picks the side: a rearSlip of −0.4 brakes the front left wheel with
        // 0.4 * s and gives the front right 0.
        if (car.FrontLeftWheelCollider.rawPointer() == this)
            ApplyBrakeTorque(s * std::max(0.0f, -car.rearSlip));
        if (car.FrontRightWheelCollider.rawPointer() == this)
            ApplyBrakeTorque(s * std::max(0.0f, car.rearSlip));
    }
    if (car.overSteering) {
        if (car.RearLeftWheelCollider.rawPointer() == this)
            ApplyBrakeTorque(s * std::max(0.0f, -car.frontSlip));
        if (car.RearRightWheelCollider.rawPointer() == this)
            ApplyBrakeTorque(s * std::max(0.0f, car.frontSlip));
    }
}

}  // namespace game
