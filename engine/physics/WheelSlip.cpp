/*
 * Computes the slips that the friction curves take and the forward slip's rate of change with
 * spin. forward and forwardRate depend on the same choice of denominator, so they must change
 * together.
 */
#include "engine/physics/WheelSlip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float snapToZero(float slip) {
    return std::fabs(slip) < WheelSlip::zeroBelow ? 0.0f : slip;
}

}  // namespace

float WheelSlip::forward(float treadSpeed, float longitudinalSpeed) {
    const float scale =
        std::max({std::fabs(longitudinalSpeed), std::fabs(treadSpeed), minimumSpeed});
    return snapToZero((treadSpeed - longitudinalSpeed) / scale);
}

float WheelSlip::forwardRate(float spin, float radius, float longitudinalSpeed) {
    const float tread = spin * radius;
    const float floor = std::max(std::fabs(longitudinalSpeed), minimumSpeed);
    // Here the denominator does not depend on the spin, so the slope is constant: radius 0.34 at
    // 10 m/s gives 0.034.
    if (std::fabs(tread) <= floor) return radius / floor;
    // Spinning faster than the ground: slip = sign(ω) − v_long / (|ω| r).
    const float direction = spin > 0.0f ? 1.0f : -1.0f;
    // Negative when the tread runs against the travel; WheelTyre clamps the resulting force rate
    // at 0.
    return direction * longitudinalSpeed * radius / (tread * tread);
}

float WheelSlip::sideways(float lateralSpeed, float longitudinalSpeed) {
    return snapToZero(std::atan(lateralSpeed / (std::fabs(longitudinalSpeed) + minimumSpeed)));
}

}  // namespace engine
