// Engine speed, clutch, rev limiter, boost tank, turbo, fuel and heat.
#include <cmath>
#include <limits>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

using engine::math::clamp;
using engine::math::clamp01;
using engine::math::lerp;
using engine::math::moveTowards;

// Turns wheel speed, clutch and gas into engine speed. It uses clutchInput and idleInput, which
// Clutch() sets, and Clutch() in turn reads engineRPM, so the two form a loop.
void Vexa_CarControllerV3::Engine() {
    const float dt = engine::Time::deltaTime();
    speed = rigid->velocity().magnitude() * 3.6f;
    steerAngle = lerp(orgSteerAngle, highspeedsteerAngle, speed / highspeedsteerAngleAtspeed);

    const bool frontDriven = _wheelTypeChoise == WheelType::FWD;
    const auto& left = frontDriven ? FrontLeftWheelCollider : RearLeftWheelCollider;
    const auto& right = frontDriven ? FrontRightWheelCollider : RearRightWheelCollider;
    // Left as a sum of two wheels; the 0.5f in the load makes it their average.
    const float wheelSpeed = left->wheelRPMToSpeed + right->wheelRPMToSpeed;

    const float gearTop = maxSpeedForGear[static_cast<std::size_t>(currentGear)];
    // The load is the share of the gear's top speed that the wheels turn, as far as the clutch
    // passes it on. With the clutch closed (0) and the wheels averaging 40 in a gear that tops at
    // 80, it is 0.5. Multiplying by direction makes it positive in reverse too.
    const float load = lerp(
        0, 1, (1 - clutchInput) * ((wheelSpeed * static_cast<float>(direction) * 0.5f) / gearTop));
    const float target =
        maxEngineRPM * 1.1f * clamp01(load + idleInput + _gasInput() * clutchInput);
    // The range runs 10% past maxEngineRPM, so engineRPM can reach the point where RevLimiter()
    // cuts the gas.
    rawEngineRPM =
        clamp(moveTowards(rawEngineRPM, target, engineInertia * 100.0f), 0.0f, maxEngineRPM * 1.1f);
    // An empty tank gives 0 here, and _fuelInput() then also stops a running engine. The raw value
    // drops at once, while engineRPM glides after it.
    rawEngineRPM *= _fuelInput();
    engineRPM = lerp(engineRPM, rawEngineRPM, lerp(5 * dt, 50 * dt, rawEngineRPM / maxEngineRPM));

    // Without auto reverse, braking from speed clears the flag, and it stays cleared at standstill
    // until the brake is let go below 0.5. GearBox() needs it set to engage reverse.
    if (autoReverse()) {
        canGoReverseNow = true;
    } else if (_brakeInput() < 0.5f && speed < 5) {
        canGoReverseNow = true;
    } else if (_brakeInput() > 0 && forwardSpeed() > 1) {
        canGoReverseNow = false;
    }
}

void Vexa_CarControllerV3::EngineSounds() {
    // The pitch follows a fixed 7000 rpm scale whatever the red line, as the sounds were made.
    const float pitchTarget = lerp(minEngineSoundPitch, maxEngineSoundPitch, engineRPM / 7000);
    engineSoundPitch = lerp(engineSoundPitch, pitchTarget, engine::Time::fixedDeltaTime() * 50);
    engineSoundVolume = maxEngineSoundVolume * clamp01(_gasInput());
}

void Vexa_CarControllerV3::Clutch() {
    const float dt = engine::Time::deltaTime();
    // Fades from 1 at zero rpm to 0 at minEngineRPM, which keeps the engine turning when there is
    // no gas.
    idleInput = engineRunning ? lerp(1, 0, engineRPM / minEngineRPM) : 0;

    float target = 0;
    // Reverse also comes through here, since ChangeGear() leaves currentGear at 0 for it.
    if (currentGear == 0) {
        if (useClutchMarginAtFirstGear && launched < 0.25f) {
            // Fully open at standstill: the launch slips the clutch until the throttle is held.
            target = speed > 0 ? 1 / speed : std::numeric_limits<float>::max();
        } else {
            const float rearWheelSpeed =
                (RearLeftWheelCollider->wheelRPMToSpeed + RearRightWheelCollider->wheelRPMToSpeed) /
                2;
            // Without gas the target is 1, fully open. At full gas it starts at clutchInertia and
            // closes as the rear wheels near the first shift speed.
            target = lerp(1, lerp(clutchInertia, 0, rearWheelSpeed / targetSpeedForGear.at(0)),
                          std::fabs(_gasInput()));
        }
    } else {
        target = changingGear ? 1 : 0;
    }
    clutchInput = lerp(clutchInput, target, 5 * dt);
    // These cases skip the smoothing and open the clutch at once.
    if (cutGas || handbrakeInput >= 0.1f) clutchInput = 1;
    if (NGear) clutchInput = 1;
    // Has to come last, because the standstill target can be as large as a float holds.
    clutchInput = clamp01(clutchInput);
}

// The gap between the two limits stops the cut from flickering: with a red line of 7000 it starts
// at 7000 and ends below 6650. In between, cutGas keeps its value.
void Vexa_CarControllerV3::RevLimiter() {
    if (useRevLimiter && engineRPM >= maxEngineRPM) {
        cutGas = true;
    } else if (engineRPM < maxEngineRPM * 0.95f) {
        cutGas = false;
    }
}

void Vexa_CarControllerV3::Turbo() {
    if (!useTurbo) return;
    // The tenth power keeps boost low until near the limit: 80% of the red line adds about 3.2,
    // half gas about 0.03. Either term alone can reach 30.
    const float target = clamp(
        30.0f * std::pow(engineRPM / maxEngineRPM, 10.0f) + 30.0f * std::pow(_gasInput(), 10.0f),
        0.0f, 30.0f);
    turboBoost = lerp(turboBoost, target, 10 * engine::Time::deltaTime());
}

void Vexa_CarControllerV3::NOS() {
    if (!useNOS) return;
    const float dt = engine::Time::deltaTime();
    if (boostInput > 1.5f && _gasInput() >= 0.8f && NoS > 5) {
        NoS -= NoSConsumption * dt;
        NoSRegenerateTime = 0;
        boostSoundPlaying = true;
        return;
    }
    // Refilling waits until more than 3 seconds have passed since the last use, then runs at two
    // thirds of the drain rate.
    if (NoS < 100 && NoSRegenerateTime > 3) NoS += (NoSConsumption / 1.5f) * dt;
    NoSRegenerateTime += dt;
    boostSoundPlaying = false;
}

void Vexa_CarControllerV3::Fuel() {
    fuelTank =
        clamp(fuelTank - (engineRPM / 10000.0f) * fuelConsumptionRate * engine::Time::deltaTime(),
              0.0f, fuelTankCapacity);
}

void Vexa_CarControllerV3::EngineHeat() {
    const float dt = engine::Time::deltaTime();
    engineHeat += (engineRPM / 10000) * engineHeatRate * dt;
    // Above the threshold both cooling terms apply, 1.1 times engineCoolRate in all; below it only
    // the tenth does.
    if (engineHeat > engineCoolingWaterThreshold) engineHeat -= engineCoolRate * dt;
    engineHeat -= (engineCoolRate / 10) * dt;
    engineHeat = clamp(engineHeat, 15.0f, 120.0f);
}

engine::Routine Vexa_CarControllerV3::StartEngineDelayed() {
    // While this is false Clutch() gives no idle input, so the engine gets no help to turn over
    // during the first second.
    engineRunning = false;
    co_await engine::WaitSeconds{1};
    engineRunning = true;
    fuelInput = 1;
    co_await engine::WaitSeconds{1};
}

}  // namespace game
