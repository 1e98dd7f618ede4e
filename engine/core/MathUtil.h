#pragma once
// The game's scalar helpers, with fixed definitions: lerp clamps its factor, clamp tests the
// lower bound first, approximately compares with a relative tolerance.
#include <algorithm>
#include <cmath>

namespace engine::math {

inline constexpr float pi = 3.14159265358979f;
inline constexpr float deg2Rad = pi / 180.0f;
inline constexpr float rad2Deg = 180.0f / pi;

// Returns min when v < min, else max when v > max, else v (so min > max gives min for small v).
constexpr float clamp(float v, float min, float max) {
    return v < min ? min : (v > max ? max : v);
}
constexpr int clamp(int v, int min, int max) {
    return v < min ? min : (v > max ? max : v);
}
constexpr float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where v lies between a and b, as a factor in 0..1 (0 when a == b).
constexpr float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}
// Moves current towards target by at most maxDelta, never past it.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// |a − b| below 1e−6 of the larger magnitude, with a tiny absolute floor near zero.
inline bool approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, 1.1754944e-38f * 8.0f);
}
// 1 for zero and positive values, −1 for negative ones.
constexpr float sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
// Rounds half to even (2.5 gives 2, 3.5 gives 4).
inline float roundHalfEven(float v) {
    return std::nearbyint(v);
}
// Wraps t into 0..length.
inline float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Wraps an index into 0..count − 1 (count > 0), negative indexes included: −1 gives count − 1.
constexpr int wrapIndex(int index, int count) {
    const int r = index % count;
    return r < 0 ? r + count : r;
}
// Shortest difference between two angles in degrees, in −180..180.
inline float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}
// Critically damped spring towards target; velocity is carried between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);

}  // namespace engine::math
