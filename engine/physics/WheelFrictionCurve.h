#pragma once
// A tyre's friction coefficient as a function of slip. From 0 the curve rises to its extremum
// (slope 2 extremumValue / extremumSlip at 0, flat at the extremum), eases along a cubic to
// the asymptote (flat at both ends) and stays flat beyond it; when asymptoteSlip is not past
// extremumSlip the curve is flat at asymptoteValue beyond the extremum. Everything is scaled
// by stiffness. Values near 1 are friction coefficients: the tyre force is the value × load.
#include <string>

namespace engine {

struct WheelFrictionCurve {
    float extremumSlip = 0.2f;     // slip of the peak
    float extremumValue = 1.0f;    // friction coefficient at the peak
    float asymptoteSlip = 0.8f;    // slip where the curve levels off
    float asymptoteValue = 0.75f;  // friction coefficient beyond asymptoteSlip
    float stiffness = 1.0f;        // scales the whole curve

    // Friction coefficient at |slip|, stiffness included.
    float evaluate(float slip) const;
    // Derivative of evaluate with respect to |slip|.
    float slope(float slip) const;
    // The largest value the curve reaches: max(extremumValue, asymptoteValue) × stiffness.
    float peak() const;
    // Empty when the curve can be used; otherwise what is wrong with it.
    std::string problem() const;

    bool operator==(const WheelFrictionCurve&) const = default;
};

}  // namespace engine
