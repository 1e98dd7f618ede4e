#include "engine/physics/WheelTyre.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/WheelSlip.h"
#include "engine/physics/WheelSpin.h"

namespace engine {
namespace {

float signOf(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

WheelTyreResult WheelTyre::solve(const WheelTyreInput& in) {
    const float load = std::max(0.0f, in.load);
    const float r = in.radius;
    const float v = in.longitudinalSpeed;

    // Forward force and its slope at the current spin; d(sign(s) f(|s|))/ds = f'(|s|).
    const float slip = WheelSlip::forward(in.spin * r, v);
    const float force = signOf(slip) * in.forwardFriction.evaluate(slip) * load;
    const float rate = std::max(
        0.0f, in.forwardFriction.slope(slip) * load * WheelSlip::forwardRate(in.spin, r, v));

    WheelSpinInput spin{.spin = in.spin,
                        .motorTorque = in.motorTorque,
                        .brakeTorque = in.brakeTorque,
                        .tyreForce = force,
                        .tyreForceRate = rate,
                        .radius = r,
                        .inertia = in.inertia,
                        .dampingRate = in.dampingRate,
                        .step = in.step};
    WheelTyreResult out;
    out.spin = WheelSpin::advance(spin);
    out.forwardSlip = WheelSlip::forward(out.spin * r, v);
    // Where the curve is flat (a wheel spinning on a car at rest) the slope says nothing of the
    // zero force at the rolling point, and the spin would jump across it and back for ever.
    // Crossing it, solve again with the chord to it.
    if (slip * out.forwardSlip < 0.0f) {
        spin.tyreForceRate = force / (in.spin - v / r);
        out.spin = WheelSpin::advance(spin);
        out.forwardSlip = WheelSlip::forward(out.spin * r, v);
    }
    // The force that goes with the new spin, so the wheel and the car see the same impulse.
    out.longitudinalForce = force + spin.tyreForceRate * (out.spin - in.spin);

    out.sidewaysSlip = WheelSlip::sideways(in.lateralSpeed, v);
    out.lateralForce =
        -signOf(out.sidewaysSlip) * in.sidewaysFriction.evaluate(out.sidewaysSlip) * load;

    const float limit = load * std::max(in.forwardFriction.peak(), in.sidewaysFriction.peak());
    const float size = std::hypot(out.longitudinalForce, out.lateralForce);
    if (size > limit) {
        const float scale = size > 0.0f ? limit / size : 0.0f;
        out.longitudinalForce *= scale;
        out.lateralForce *= scale;
    }
    return out;
}

}  // namespace engine
