#pragma once
// The tyre of a grounded wheel over one sub-step: slips, forward force solved together with
// the wheel's spin, sideways force, and the friction circle that bounds both.
//
// The forward force takes the forward slip's sign (a spinning wheel pushes the car on, a
// locked one holds it back); the sideways force opposes the sideways slip. Their combined size
// is at most load × the larger of the two curves' peaks; each curve keeps its own stiffness.
#include "engine/physics/WheelFrictionCurve.h"

namespace engine {

struct WheelTyreInput {
    float load = 0;               // N, along the contact normal
    float longitudinalSpeed = 0;  // m/s, contact velocity along the wheel's heading
    float lateralSpeed = 0;       // m/s, contact velocity along the wheel's right
    float spin = 0;               // rad/s
    float motorTorque = 0;        // N·m
    float brakeTorque = 0;        // N·m
    float radius = 0.34f;         // m
    float inertia = 1.156f;       // kg·m²
    float dampingRate = 0.25f;    // N·m·s/rad
    float step = 0.01f;           // s
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
};

struct WheelTyreResult {
    float longitudinalForce = 0;  // N, on the car along the wheel's heading
    float lateralForce = 0;       // N, on the car along the wheel's right
    float spin = 0;               // rad/s after the sub-step
    float forwardSlip = 0;        // at the new spin
    float sidewaysSlip = 0;
};

struct WheelTyre {
    static WheelTyreResult solve(const WheelTyreInput& in);
};

}  // namespace engine
