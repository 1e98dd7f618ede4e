/*
 * Turns a ring of control points into evenly spaced samples in two passes: a fine polyline
 * measures the curve, then a walk along it places the samples by length. Directions and curvature
 * come last, since each needs the positions of both neighbours. Queries by distance blend between
 * the two nearest samples and never go back to the curve itself.
 */
#include "scenes/TrackSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace scenes {
namespace {

using engine::Vector3;

constexpr int piecesPerSegment = 64;  // straight pieces that measure one segment's length

Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// The point at parameter u (0..1) between p1 and p2 of a centripetal Catmull-Rom segment.
Vector3 catmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    // The square root of the distance makes the parameters centripetal: points 4 m apart lie 2
    // apart here. Coinciding neighbours would give equal knots and a division by zero in mix.
    auto knot = [](Vector3 a, Vector3 b) { return std::sqrt(Vector3::distance(a, b)); };
    const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const float t = t1 + (t2 - t1) * u;
    auto mix = [t](Vector3 a, Vector3 b, float ta, float tb) {
        return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
    };
    // Three rounds of blending reduce four points to one. At u = 0, t equals t1, so a1, a2 and b1
    // are all p1 and the curve passes through it.
    const Vector3 a1 = mix(p0, p1, t0, t1), a2 = mix(p1, p2, t1, t2), a3 = mix(p2, p3, t2, t3);
    const Vector3 b1 = mix(a1, a2, t0, t2), b2 = mix(a2, a3, t1, t3);
    return mix(b1, b2, t1, t2);
}

// Heading in radians, 0 along +z, growing towards +x (turning right).
float heading(Vector3 forward) {
    return std::atan2(forward.x, forward.z);
}

// Brings a difference of two headings back to -pi..pi. Going from 3.1 to -3.1 gives -6.2, which
// becomes about 0.08: a slight right turn, not nearly a full circle left.
float wrapRadians(float a) {
    while (a > engine::math::pi) a -= 2 * engine::math::pi;
    while (a < -engine::math::pi) a += 2 * engine::math::pi;
    return a;
}

}  // namespace

TrackSpline::TrackSpline(const std::vector<Vector3>& controlPoints, float spacing) {
    const int n = static_cast<int>(controlPoints.size());
    // Adding n first keeps the index from going negative: -1 gives the last point, and n + 1 gives
    // the second.
    auto point = [&](int i) { return flat(controlPoints[static_cast<std::size_t>((i + n) % n)]); };

    // A fine polyline with the length run up to each of its points.
    std::vector<Vector3> fine;
    std::vector<int> fineSegment;
    for (int s = 0; s < n; ++s) {
        for (int k = 0; k < piecesPerSegment; ++k) {
            fine.push_back(catmullRom(point(s - 1), point(s), point(s + 1), point(s + 2),
                                      static_cast<float>(k) / piecesPerSegment));
            fineSegment.push_back(s);
        }
    }
    // Closes the loop, so that length_ includes the last piece back to the start.
    fine.push_back(fine.front());
    fineSegment.push_back(0);
    std::vector<float> run(fine.size(), 0);
    for (std::size_t i = 1; i < fine.size(); ++i)
        run[i] = run[i - 1] + Vector3::distance(fine[i - 1], fine[i]);
    length_ = run.back();

    // Even samples along it.
    const int count = std::max(8, static_cast<int>(std::lround(length_ / spacing)));
    // The step is refitted to a whole number of samples, so the lap has no odd gap at its end:
    // 100.6 m at a spacing of 4 gives 25 samples 4.024 m apart.
    const float step = length_ / static_cast<float>(count);
    std::size_t piece = 0;
    for (int k = 0; k < count; ++k) {
        // d only grows, so piece moves forward and never restarts; its bound keeps run[piece + 1]
        // inside the array.
        const float d = step * static_cast<float>(k);
        while (piece + 2 < run.size() && run[piece + 1] <= d) ++piece;
        const float u = engine::math::inverseLerp(run[piece], run[piece + 1], d);
        Sample s;
        s.position = Vector3::lerpUnclamped(fine[piece], fine[piece + 1], u);
        s.distance = d;
        s.segment = fineSegment[piece];
        samples_.push_back(s);
    }
    // Directions from the neighbours on either side, curvature from the turn between them.
    for (int k = 0; k < count; ++k) {
        Sample& s = samples_[static_cast<std::size_t>(k)];
        const Vector3 prev = samples_[static_cast<std::size_t>((k + count - 1) % count)].position;
        const Vector3 next = samples_[static_cast<std::size_t>((k + 1) % count)].position;
        s.forward = (next - prev).normalized();
        s.right = {s.forward.z, 0, -s.forward.x};
        // Angle turned per metre: 0.1 rad over a 2 m step is 0.05, a bend of 20 m radius.
        s.curvature = wrapRadians(heading(next - s.position) - heading(s.position - prev)) / step;
    }
}

TrackSpline::Sample TrackSpline::at(float distance) const {
    const float d = engine::math::repeat(distance, length_);
    const std::size_t count = samples_.size();
    const float step = spacing();
    // Rounding can bring d / step up to count just short of the lap's end; the limit keeps the
    // index on the last sample.
    const std::size_t i = std::min(count - 1, static_cast<std::size_t>(d / step));
    const Sample& a = samples_[i];
    const Sample& b = samples_[(i + 1) % count];
    const float u = engine::math::clamp01((d - a.distance) / step);
    // Copying the earlier sample also settles the segment, which can't be blended.
    Sample s = a;
    s.distance = d;
    s.position = Vector3::lerpUnclamped(a.position, b.position, u);
    // A blend of two unit vectors is shorter than one wherever they differ, so it is normalised
    // again.
    s.forward = Vector3::lerpUnclamped(a.forward, b.forward, u).normalized();
    s.right = {s.forward.z, 0, -s.forward.x};
    s.curvature = engine::math::lerpUnclamped(a.curvature, b.curvature, u);
    return s;
}

}  // namespace scenes
