#pragma once
// The closed centreline of a track: a centripetal Catmull-Rom spline through control points on
// the ground (y ignored), driven in the order of the points, sampled at even spacing along
// its length. Centripetal parameters keep the curve from looping or overshooting between
// points that are close together, so a hairpin drawn with three points stays a hairpin.
#include <vector>

#include "engine/core/Vector3.h"

namespace scenes {

class TrackSpline {
public:
    struct Sample {
        engine::Vector3 position;  // on the ground, y = 0
        engine::Vector3 forward;   // unit, the driving direction
        engine::Vector3 right;     // unit, to the driver's right
        float distance = 0;        // m along the centreline from the first control point
        float curvature = 0;       // 1/m, positive where the road turns right
        int segment = 0;           // the control point the curve left last
    };

    TrackSpline() = default;
    // Needs at least three control points, no two neighbours (the last and the first count as
    // neighbours) closer than a metre, and a spacing above zero; the caller checks these.
    TrackSpline(const std::vector<engine::Vector3>& controlPoints, float spacing);

    float length() const { return length_; }  // m
    // Evenly spaced, the first at the first control point; the last is followed by the first.
    const std::vector<Sample>& samples() const { return samples_; }
    float spacing() const { return length_ / static_cast<float>(samples_.size()); }  // m
    // The point `distance` metres along the centreline (any distance: it wraps), between the
    // two samples around it.
    Sample at(float distance) const;

private:
    std::vector<Sample> samples_;
    float length_ = 0;
};

}  // namespace scenes
