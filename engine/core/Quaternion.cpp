/*
 * Builds rotations from angles, axes and directions, reads them back as Euler angles, and blends
 * between them. The builders end in unit quaternions, which the product with a vector relies on.
 * Blending rests on q and -q being the same rotation: lerp, slerp and angle each settle the sign
 * first, and rotateTowards combines angle with slerp.
 */
#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace engine {
namespace {

float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which has to read as 0; -90 simply
    // becomes 270.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

// Quaternion of an orthonormal basis given as the images of x, y and z.
Quaternion fromBasis(Vector3 bx, Vector3 by, Vector3 bz) {
    // Each branch divides by four times the component it takes as largest, so the divisor stays
    // well away from zero. A half turn about y has diagonal (-1, 1, -1): the trace is -1, the m11
    // branch gives s = 4 and y = 1.
    const float m00 = bx.x, m11 = by.y, m22 = bz.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(by.z - bz.y) / s, (bz.x - bx.z) / s, (bx.y - by.x) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (by.x + bx.y) / s, (bz.x + bx.z) / s, (by.z - bz.y) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(by.x + bx.y) / s, 0.25f * s, (bz.y + by.z) / s, (bz.x - bx.z) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(bz.x + bx.z) / s, (bz.y + by.z) / s, 0.25f * s, (bx.y - by.x) / s};
    }
    return q.normalized();
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // An axis without a direction defines no turn, hence identity.
    if (n.sqrMagnitude() == 0.0f) return identity();
    const float half = degrees * math::deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float pitchX, float yawY, float rollZ) {
    // angleAxis(yaw, up) * angleAxis(pitch, right) * angleAxis(roll, forward), multiplied out:
    // the terms the unit axes make zero are left out, the others are summed in the same order,
    // so the result is the same (cars and cameras ask for several of these every frame).
    const float hx = pitchX * math::deg2Rad * 0.5f, hy = yawY * math::deg2Rad * 0.5f,
                hz = rollZ * math::deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    const float ax = cy * sx, ay = sy * cx, az = -(sy * sx), aw = cy * cx;  // yaw * pitch
    return {ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion& q = *this;
    // Columns of the rotation matrix that the angles come from.
    const Vector3 cx = q * Vector3::right();
    const Vector3 cy = q * Vector3::up();
    const Vector3 cz = q * Vector3::forward();
    // The forward column's y is minus the sine of the pitch; rounding can push it just past 1,
    // where asin would give NaN.
    const float sinPitch = std::clamp(-cz.y, -1.0f, 1.0f);
    float pitch, yaw, roll;
    // Close to straight up or down, yaw and roll turn about the same line and cannot be told
    // apart. Roll is set to 0 and yaw, read from the right column, takes the whole turn.
    if (std::fabs(sinPitch) > 0.99999f) {
        pitch = std::asin(sinPitch);
        roll = 0.0f;
        yaw = std::atan2(-cx.z, cx.x);
    } else {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(cz.x, cz.z);
        roll = std::atan2(cx.y, cy.y);
    }
    return {wrap360(pitch * math::rad2Deg), wrap360(yaw * math::rad2Deg),
            wrap360(roll * math::rad2Deg)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Looking straight along `up`: any right vector perpendicular to forward will do.
        r = Vector3::cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
        // The first cross product is already perpendicular to forward, and the second stays so:
        // for f = (0, 1, 0) they give (0, 0, 1), then (-1, 0, 0).
        r = Vector3::cross(r, f).normalized();
    }
    const Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized(), b = to.normalized();
    const float d = Vector3::dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite vectors have no usable cross product. A half turn about any perpendicular does,
    // taken from x, or from y when the vector lies along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which normalises to the
    // half-angle form. At 90 degrees that is (axis, 1) / 1.414, so w = 0.707.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = math::clamp01(t);
    // Flipping b leaves its rotation unchanged but makes the blend go the shorter way.
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = math::clamp01(t);
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // The sine divided by below nears zero for close rotations, so those under about 3.6 degrees
    // apart are blended linearly.
    if (d > 0.9995f) return lerp(a, b, t);
    const float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(dot(a, b)), 1.0f);
    // Rotations within about 0.16 degrees count as equal, which lets rotateTowards land exactly on
    // its goal.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * math::rad2Deg;
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float total = angle(from, to);
    if (total == 0.0f) return to;
    // With 90 degrees to go and 30 allowed, the factor is 1/3.
    return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

}  // namespace engine
