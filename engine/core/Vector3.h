/*
 * Small value types for positions, directions and offsets in space (Vector3) and in the plane
 * (Vector2). The arithmetic operators work per component and return new values, and the compound
 * forms assign the result of the plain ones back. Length-based helpers build on sqrMagnitude and
 * magnitude. No state is shared, so calls can come in any order.
 */
#pragma once
// Three-component float vector: x right, y up, z forward.
#include <cmath>

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // There is no check for zero: with IEEE floats it gives infinities or NaN, so test the length
    // first, as normalized does.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    // Exact comparison without a tolerance: results that differ only by rounding are unequal, and
    // a NaN component makes a vector unequal to itself.
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector, or zero for a vector too short to have a direction.
    Vector3 normalized() const {
        const float m = magnitude();
        // The result is not guaranteed to have length 1: (0.000001, 0, 0) gives zero, which
        // callers must be ready for.
        return m > 1e-5f ? *this / m : zero();
    }
    // No range check: index 2 and every other value, negative ones included, reach z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Argument order sets the sign: cross(right, up) is forward and cross(up, right) is back.
    // Parallel inputs give zero.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 lerp(Vector3 a, Vector3 b, float t);
    // A t outside 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15.
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDistance);
    static Vector3 project(Vector3 v, Vector3 onNormal);
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal);
    // Unsigned angle in degrees, 0..180.
    static float angle(Vector3 from, Vector3 to);
    // Angle in degrees about `axis`, positive when `from` turns to `to` the way a positive
    // rotation about `axis` turns.
    static float signedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Compares squared lengths, so a vector within the limit comes back unchanged and without a
    // square root.
    static Vector3 clampMagnitude(Vector3 v, float maxLength);
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
};

}  // namespace engine
