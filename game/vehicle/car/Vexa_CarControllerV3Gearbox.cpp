// Gear tables, torque curves, the gearbox and gear changes.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

using engine::math::lerp;

// Rebuilds the speed tables on each call, but the torque curves only when automatic curves are on
// and maxspeed or the shifting threshold has changed.
void Vexa_CarControllerV3::TorqueCurves() {
    if (totalGears < 1) {
        engine::Log::error(
            "You are trying to set your vehicle gear to 0 or below! Why you trying to do this???");
        totalGears = 1;
    }
    // totalGears is at least 1 by now, so gears - 1 below can't wrap round to a huge unsigned
    // size.
    const auto gears = static_cast<std::size_t>(totalGears);
    const auto n = static_cast<float>(totalGears);
    if (maxSpeedForGear.size() != gears) maxSpeedForGear.assign(gears, 0.0f);
    // One entry fewer than there are gears: entry i is the speed for leaving gear i for gear i +
    // 1.
    if (targetSpeedForGear.size() != gears - 1) targetSpeedForGear.assign(gears - 1, 0.0f);

    for (std::size_t i = 0; i < gears; ++i)
        maxSpeedForGear[i] = lerp(0, maxspeed * 1.1f, static_cast<float>(i + 1) / n);
    // With maxspeed 200, five gears and a threshold of 0.75, the shift speeds are 30, 60, 90 and
    // 120, while the gear tops above are 44, 88, 132, 176 and 220.
    if (autoGenerateTargetSpeedsForChangingGear) {
        for (std::size_t i = 0; i + 1 < gears; ++i)
            targetSpeedForGear[i] = lerp(0, maxspeed * lerp(0, 1, gearShiftingThreshold),
                                         static_cast<float>(i + 1) / n);
    }

    if (!autoGenerateGearCurves ||
        (maxspeed == orgMaxSpeed && gearShiftingThreshold == orgGearShiftingThreshold))
        return;
    engineTorqueCurve.assign(gears, TorqueCurve(0, 1));
    // New curves put the car back in first gear, so a change of maxspeed while driving also drops
    // the gear.
    currentGear = 0;
    for (std::size_t i = 0; i < gears; ++i) {
        TorqueCurve& curve = engineTorqueCurve[i];
        const auto gear = static_cast<float>(i);
        // First gear pulls hardest: it rises from 2 to 2.5 at a fifth of its top speed, then falls
        // to 0 at the top.
        if (i == 0) {
            curve.moveKey(0, 0, 2);
            curve.addKey(maxSpeedForGear[0] / 5, 2.5f);
            curve.addKey(maxSpeedForGear[0], 0);
        } else {
            // For gear index 1 of five at maxspeed 200, the keys are 0.62 at 0, 0.9 at 20, 0.15 at
            // 80 and -3 at 160, so the curve turns negative past the gear's top.
            const float top = lerp(0, maxspeed, (gear + 1) / n);
            curve.moveKey(0, 0, lerp(1, 0.05f, (gear + 1) / n));
            curve.addKey(lerp(0, maxspeed * 0.5f, gear / n), lerp(1, 0.5f, gear / n));
            curve.addKey(top, 0.15f);
            curve.addKey(2 * top, -3);
        }
    }
    // Remembered so that the next call can tell whether the curves still fit.
    orgMaxSpeed = maxspeed;
    orgGearShiftingThreshold = gearShiftingThreshold;
}

void Vexa_CarControllerV3::GearBox() {
    const bool automatic = automaticGear() && !semiAutomaticGear;
    if (!externalController) {
        const float forward = forwardSpeed();
        // Reads the raw brakeInput, because _brakeInput() swaps the pedals in reverse. Here the
        // raw brake pedal asks for reverse at standstill, and letting it go asks for first gear
        // again.
        if (brakeInput > 0.9f && forward < 1 && canGoReverseNow && automatic && !changingGear &&
            direction != -1) {
            startGearChange(-1);
        } else if (brakeInput < 0.1f && forward > -1 && direction == -1 && !changingGear &&
                   automatic) {
            startGearChange(0);
        }
    }

    if (automaticGear()) {
        const auto gear = static_cast<std::size_t>(currentGear);
        // Shifts up at 90% of the shift speed and down below 70% of the same speed, so the box
        // doesn't hunt: with an entry of 30 it goes up at 27 and back only below 21. The wheel
        // must also be rolling forwards.
        if (currentGear < totalGears - 1 && !changingGear &&
            speed >= targetSpeedForGear[gear] * 0.9f &&
            FrontLeftWheelCollider->wheelCollider().rpm() > 0 &&
            (!semiAutomaticGear || direction != -1)) {
            startGearChange(currentGear + 1);
        }
        if (currentGear >= 1 && !changingGear && speed < targetSpeedForGear[gear - 1] * 0.7f &&
            direction != -1) {
            startGearChange(currentGear - 1);
        }
    }

    if (direction == -1) {
        reversingSoundLevel = lerp(0, 1, speed / targetSpeedForGear.at(0));
    } else {
        reversingSoundLevel = 0;
    }
}

// From reverse this selects first gear, not second, though currentGear is 0 in both.
void Vexa_CarControllerV3::GearShiftUp() {
    if (currentGear < totalGears - 1 && !changingGear)
        startGearChange(direction == -1 ? 0 : currentGear + 1);
}

void Vexa_CarControllerV3::GearShiftDown() {
    // From first gear this asks for -1, which ChangeGear() takes as reverse.
    startGearChange(currentGear - 1);
}

void Vexa_CarControllerV3::startGearChange(int gear) {
    startRoutine("ChangeGear", ChangeGear(gear));
}

engine::Routine Vexa_CarControllerV3::ChangeGear(int gear) {
    // Held during the delay: _gasInput() returns 0 and, in the higher gears, Clutch() opens the
    // clutch.
    changingGear = true;
    if (VexaSettings().useTelemetry) engine::Log::debug("Shifted to: " + std::to_string(gear));
    co_await engine::WaitSeconds{gearShiftingDelay};
    if (gear == -1) {
        // Reverse is stored as gear 0 with direction -1, so currentGear stays a valid index into
        // the gear tables.
        currentGear = 0;
        direction = -1;
    } else {
        currentGear = gear;
        direction = 1;
    }
    // Checked after the delay, so a neutral key held as the shift ends gives direction 0 while the
    // gear itself is kept.
    if (NGear) direction = 0;
    changingGear = false;
}

}  // namespace game
