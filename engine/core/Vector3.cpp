/*
 * Vector operations that need a square root, a tolerance or a clamp, with each division guarded so
 * that zero-length input gives a defined result instead of NaN.
 */
#include "engine/core/Vector3.h"

#include <algorithm>

#include "engine/core/MathUtil.h"

namespace engine {

Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) {
    return lerpUnclamped(a, b, math::clamp01(t));
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 delta = target - current;
    const float d = delta.magnitude();
    // Also prevents overshoot: from 0 to 10 with a limit of 4 gives 4, then 8, then exactly 10.
    if (d <= maxDistance || d == 0.0f) return target;
    return current + delta / d * maxDistance;
}

Vector3 Vector3::project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.sqrMagnitude();
    if (sq < 1e-12f) return zero();
    return onNormal * (dot(v, onNormal) / sq);
}

Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - project(v, planeNormal);
}

float Vector3::angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio of parallel vectors just past 1, where acos returns NaN.
    const float c = std::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(c) * math::rad2Deg;
}

float Vector3::signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = angle(from, to);
    // Forward to right about up gives the cross product (0, 1, 0), hence +90; a zero dot counts as
    // positive.
    const float sign = dot(axis, cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Vector3 Vector3::clampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

}  // namespace engine
