#pragma once
// How the player has tuned the on-screen steering, kept in the progress store with the other
// settings. The defaults steer exactly as the game shipped, bit for bit.
//
//   sensitivity  more or less steering for the same movement ("Sensitivity", 1 as shipped):
//                the left and right buttons rise that many times faster, the wheel reaches
//                full lock after 1 / sensitivity of its travel, and the tilt and the stick give
//                that many times more, never past full lock (±1) unless the tilt alone already
//                went past it. Below 1 a stick pushed to its rim steers less than full lock.
//   deadZone     the part of full lock around the centre of the tilt, the stick and the wheel
//                that steers nothing; the rest is stretched, so full deflection is still full
//                lock. The buttons have no dead zone.
//   curve        0 linear … 1 progressive, for every control: a deflection x (up to full lock)
//                steers (1 − curve)·x + curve·x³, so small corrections get gentler and full
//                lock stays full lock.
//   tiltCentre   the sideways tilt (g) taken as straight ahead: tilt steers by how far the
//                phone leans from it. The settings' centring button stores the tilt of the
//                moment.
//   mirrored     pedals on the left and steering on the right: every control's place on the
//                controls canvas is mirrored about the middle of the screen, and the left and
//                right buttons trade places so LEFT stays left of RIGHT.
//
// A deflection runs through dead zone, curve, then sensitivity.
#include <string>

#include "engine/core/StaticEvent.h"

namespace game {

struct SteeringCalibration {
    float sensitivity = 1;  // ×, sensitivityMin .. sensitivityMax
    float deadZone = 0;     // fraction of full lock, 0 .. deadZoneMax
    float curve = 0;        // 0 linear .. 1 progressive (cubic)
    float tiltCentre = 0;   // g, −tiltCentreMax .. tiltCentreMax
    bool mirrored = false;  // pedals left, steering right

    static constexpr float sensitivityMin = 0.1f;
    static constexpr float sensitivityMax = 2.0f;
    static constexpr float deadZoneMax = 0.5f;
    static constexpr float curveMax = 1.0f;
    static constexpr float tiltCentreMax = 1.0f;  // g: gravity alone, the phone on its side

    // A tilt or stick deflection (±1 = full lock) as it steers.
    float analogue(float deflection) const;
    // The wheel's output as it steers; its travel carries the sensitivity (see
    // Vexa_UISteeringWheelController::steeringWheelSensitivity).
    float wheel(float turn) const;
    // The left and right buttons (right − left) as they steer; their ramp carries the
    // sensitivity (see Vexa_UIController::riseScale).
    float buttons(float rightMinusLeft) const;
    // The deflection of a sideways tilt (g) at `gain` steering per g, from the stored centre.
    float tiltDeflection(float sidewaysTilt, float gain) const {
        return (sidewaysTilt - tiltCentre) * gain;
    }

    // The calibration in the current progress store (the defaults when none is open). An absent
    // key, and a "Sensitivity" of 0 (never set), read as the default; a value out of its range,
    // not a number, or a "MirroredControls" other than 0 or 1 reads as the default with one
    // warning per key and value, however often it is read. Nothing is written.
    static SteeringCalibration stored();
    // Forgets which stored values were warned about (tests).
    static void forgetWarnings();

    // Raised by the settings whenever the player changes the calibration, so controls on
    // screen take it at once.
    static engine::StaticEvent<const SteeringCalibration&> changed;
};

}  // namespace game
