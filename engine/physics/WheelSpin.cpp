#include "engine/physics/WheelSpin.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelSpin::advance(const WheelSpinInput& in) {
    const float h = in.step;
    const float r = in.radius;
    const float k = std::max(0.0f, in.tyreForceRate);
    // I ω' = I ω + h (T − r (F0 + K (ω' − ω)) − c ω'), solved for ω'.
    const float effectiveInertia = in.inertia + h * (in.dampingRate + r * k);
    const float free =
        (in.inertia * in.spin + h * (in.motorTorque - r * in.tyreForce + r * k * in.spin)) /
        effectiveInertia;
    const float brakeChange = h * std::max(0.0f, in.brakeTorque) / effectiveInertia;
    if (std::fabs(free) <= brakeChange) return 0.0f;
    return free > 0.0f ? free - brakeChange : free + brakeChange;
}

}  // namespace engine
