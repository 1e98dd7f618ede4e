#pragma once
// The two tyre slips, both dimensionless and finite at every speed (the denominators never
// fall below 1 m/s, so a wheel at rest or barely moving reads small slips, not noise).
//
// Forward slip = (ω r − v_long) / max(|v_long|, |ω r|, 1 m/s), in −2..2.
//   ω r is the tread's speed, v_long the contact point's speed along the wheel's heading.
//   Positive: the wheel spins faster than the ground (wheelspin under power); negative: it
//   turns slower (braking, a locked wheel reads −1 at speed).
// Sideways slip = atan(v_lat / (|v_long| + 1 m/s)), in radians, in −π/2..π/2.
//   v_lat is the contact point's speed along the wheel's right. Positive: the contact slides
//   to the wheel's right. At speed it is about the slide angle (0.25 is about 14 degrees).
// A slip whose magnitude is below 1e−5 reads exactly 0.
namespace engine {

struct WheelSlip {
    static constexpr float minimumSpeed = 1.0f;  // m/s, floor of both denominators
    static constexpr float zeroBelow = 1e-5f;

    // treadSpeed = ω r (m/s), longitudinalSpeed = v_long (m/s).
    static float forward(float treadSpeed, float longitudinalSpeed);
    // d(forward slip)/dω for a wheel of `radius` (m): 1/(rad/s).
    static float forwardRate(float spin, float radius, float longitudinalSpeed);
    static float sideways(float lateralSpeed, float longitudinalSpeed);
};

}  // namespace engine
