#pragma once
// Unit quaternion rotations. A positive turn about y swings +z towards +x (turning right);
// Euler angles apply roll (z), then pitch (x), then yaw (y) and read back in 0..360 degrees.
#include "engine/core/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion euler(float pitchX, float yawY, float rollZ);  // degrees
    static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    // Normalised linear interpolation the shorter way; the factor is clamped to 0..1.
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, 0..180.
    static float angle(Quaternion a, Quaternion b);

    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;
    // Euler angles in degrees, each in 0..360.
    Vector3 eulerAngles() const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(u × v) + 2u × (u × v), with u the vector part.
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * w + Vector3::cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
