/*
 * Evaluates the slip curve and its derivative, which WheelTyre uses together to solve force and
 * spin in one go. Both functions split the slip at the same two points, so a change to one formula
 * needs the matching change in the other. They work on the slip's magnitude and leave the sign to
 * the caller.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::fabs(slip);
    if (s < extremumSlip) {
        const float u = s / extremumSlip;
        return stiffness * extremumValue * (2.0f * u - u * u);
    }
    // Skipped when asymptoteSlip is not past extremumSlip, so the division below cannot be by
    // zero. With the defaults, slip 0.5 gives w = 0.5 and a value of 0.875.
    if (s < asymptoteSlip) {
        const float w = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        return stiffness *
               (extremumValue + (asymptoteValue - extremumValue) * w * w * (3.0f - 2.0f * w));
    }
    return stiffness * asymptoteValue;
}

float WheelFrictionCurve::slope(float slip) const {
    const float s = std::fabs(slip);
    if (s < extremumSlip)
        return stiffness * 2.0f * extremumValue * (1.0f - s / extremumSlip) / extremumSlip;
    if (s < asymptoteSlip) {
        const float span = asymptoteSlip - extremumSlip;
        const float w = (s - extremumSlip) / span;
        return stiffness * (asymptoteValue - extremumValue) * 6.0f * w * (1.0f - w) / span;
    }
    return 0.0f;
}

float WheelFrictionCurve::peak() const {
    return std::max(extremumValue, asymptoteValue) * stiffness;
}

std::string WheelFrictionCurve::problem() const {
    const float values[] = {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness};
    for (float v : values) {
        // Tested first because a NaN would pass the negative checks below.
        if (!std::isfinite(v)) return "every value must be a finite number";
    }
    if (!(extremumSlip > 0.0f)) return "extremumSlip must be above 0";
    if (asymptoteSlip < 0.0f || extremumValue < 0.0f || asymptoteValue < 0.0f || stiffness < 0.0f)
        return "slips, values and stiffness must not be negative";
    return {};
}

}  // namespace engine
