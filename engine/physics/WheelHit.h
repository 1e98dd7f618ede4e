#pragma once
// What a wheel collider's tyre touches. A wheel without ground contact reports a record of
// zeros: zero point, normal and directions, no force, slips 0, no collider.
#include "engine/core/Vector3.h"

namespace engine {

class Collider;

struct WheelHit {
    Vector3 point;                 // world, where the suspension ray met the ground
    Vector3 normal;                // world, unit, the ground's normal there
    Vector3 forwardDir;            // world, unit, the wheel's heading in the ground plane
    Vector3 sidewaysDir;           // world, unit, the wheel's right in the ground plane
    float force = 0;               // N, suspension load along the normal
    float forwardSlip = 0;         // see WheelSlip.h
    float sidewaysSlip = 0;        // see WheelSlip.h
    Collider* collider = nullptr;  // the ground; its material() is the surface
};

}  // namespace engine
