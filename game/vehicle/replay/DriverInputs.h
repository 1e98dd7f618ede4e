#pragma once
// The driver's side of a car at one reading: what the on-screen controls or the keyboard write
// into it. Everything else the car does follows from these, its state and the world.
namespace game {

class Vexa_CarControllerV3;

struct DriverInputs {
    float gas = 0;        // 0..1
    float brake = 0;      // 0..1
    float steer = 0;      // −1..1
    float handbrake = 0;  // 0..1
    float boost = 1;      // multiplier, 1 = none

    static DriverInputs of(const Vexa_CarControllerV3& car);
    void applyTo(Vexa_CarControllerV3& car) const;

    // Bit for bit, as a replay needs them (−0 is not 0 here).
    bool operator==(const DriverInputs& other) const;
};

}  // namespace game
