#pragma once
// One implicit update of a wheel's spin under motor torque, brake, tyre force and damping.
//
// The tyre's forward force is taken as F0 + K (ω' − ω) (its value and slope at the current
// spin), which makes the update stable at any step: an explicit one needs tiny steps and still
// spikes when the tyre grips. The brake is decided after the free update, with the inertia the
// tyre and damping add: it holds the wheel still when it can, and otherwise slows it without
// ever turning it backwards.
namespace engine {

struct WheelSpinInput {
    float spin = 0;             // rad/s, ω before the step
    float motorTorque = 0;      // N·m
    float brakeTorque = 0;      // N·m, a magnitude (negative reads as 0)
    float tyreForce = 0;        // N, F0: forward tyre force on the car at ω
    float tyreForceRate = 0;    // N·s/rad, K = max(0, ∂F/∂ω)
    float radius = 0.34f;       // m
    float inertia = 1.156f;     // kg·m²
    float dampingRate = 0.25f;  // N·m·s/rad
    float step = 0.01f;         // s
};

struct WheelSpin {
    // ω after one step.
    static float advance(const WheelSpinInput& in);
};

}  // namespace engine
