/*
 * Reads a track file into a TrackDescription and refuses it at the first value or shape that
 * breaks a rule. The order in load matters, since later checks lean on earlier results: the
 * waypoint distances need the road width, the start and the checkpoints need the lap length and so
 * the spline, and the shape check needs the samples and the widths. The control points are checked
 * before the spline is built, which bounds the sampling work.
 */
#include "scenes/TrackDescription.h"

#include <cmath>
#include <cstdio>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/core/MathUtil.h"

namespace scenes {
namespace {

using engine::ContentError;
using engine::ContentNode;
using engine::NumberRange;
using engine::Vector3;

constexpr float minimumPointGap = 1;  // m between neighbouring control points
// Bounds that keep a file from asking for millions of samples (and a shape check over every
// pair of them): the shipped laps are about 1 km.
constexpr double farthestPoint = 10000;  // m from the origin along x or z
// With a sample every 3 m this comes to about 6700 samples, or some 22 million pairs in
// checkShape.
constexpr float longestLap = 20000;      // m along the control points

std::string metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(value));
    return text;
}

float number(const ContentNode& node, std::string_view key, double lo, double hi) {
    return static_cast<float>(node.number(key, NumberRange::between(lo, hi)));
}

// The two overloads differ only in how many numbers they take: a call of this one that drops a
// bound still compiles, with the fallback taken as the lower limit.
float number(const ContentNode& node, std::string_view key, double fallback, double lo, double hi) {
    return static_cast<float>(node.number(key, fallback, NumberRange::between(lo, hi)));
}

std::vector<Vector3> readCentreline(const ContentNode& root) {
    std::vector<Vector3> points;
    const std::vector<ContentNode> list = root.array("centreline", 4);
    for (const ContentNode& p : list) {
        const std::vector<ContentNode> xz = p.elements(2, 2);
        const NumberRange reach = NumberRange::between(-farthestPoint, farthestPoint);
        points.push_back({static_cast<float>(xz[0].asNumber(reach)), 0,
                          static_cast<float>(xz[1].asNumber(reach))});
    }
    // Begins with the step from the last point to the first, because the spline is closed. A file
    // that repeats its first point at the end has a gap of 0 there and is refused, with the error
    // on point 0.
    float around = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Adding the size before taking 1 away keeps the unsigned index from wrapping below zero
        // at i = 0.
        const Vector3 before = points[(i + points.size() - 1) % points.size()];
        const float gap = Vector3::distance(before, points[i]);
        if (gap < minimumPointGap) list[i].fail("a point at least 1 m from the one before it");
        around += gap;
    }
    // Measured in straight lines between the points, as there is no spline yet: the corners of a
    // 100 m square add up to 400 m.
    if (around > longestLap) {
        root.member("centreline")
            .fail("a lap of at most " + metres(longestLap) + " through its points, found " +
                  metres(around));
    }
    return points;
}

// No bend tighter than the inner barrier allows, and no part of the lap within reach of
// another part's road, grass and barrier.
void checkShape(const TrackDescription& d, const ContentNode& root) {
    const auto& samples = d.centreline.samples();
    const ContentNode points = root.member("centreline");
    auto pointer = [&](int segment) { return points.pointer() + "/" + std::to_string(segment); };

    const float tightest = d.barrierOffset() + 1;
    for (const TrackSpline::Sample& s : samples) {
        // Curvature is 1 / radius, signed by the side the road turns to. With the default widths
        // the limit is 7 + 6 + 1 = 14 m, so a curvature of 0.08 gives 1.12 and is refused as a
        // 12.5 m bend. A straight, at 0, passes, so the division below never sees zero.
        if (std::fabs(s.curvature) * tightest > 1) {
            throw ContentError(root.file(), pointer(s.segment),
                               "a bend of radius at least " + metres(tightest) +
                                   " (half the road, the grass and a metre), found " +
                                   metres(1 / std::fabs(s.curvature)) + " after this point");
        }
    }

    // Centre to centre: a barrier offset on each side and one barrier thickness between them, 2 *
    // 13 + 3 = 29 m by default.
    const float keepApart = 2 * d.barrierOffset() + d.barrierThickness;
    // Samples on one bend are close by nature, so pairs this near along the lap are left out. A
    // half circle with its ends 29 m apart has a radius of 14.5 m and is 45.6 m long; with 5 % to
    // spare that makes 47.8 m.
    const float sameStretch =
        1.05f * engine::math::pi * (d.barrierOffset() + d.barrierThickness / 2);
    const float lap = d.centreline.length();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        for (std::size_t j = i + 1; j < samples.size(); ++j) {
            const float along = samples[j].distance - samples[i].distance;
            // Takes the shorter way round: on a 1000 m lap, samples at 10 m and 990 m are 20 m
            // apart along the road, not 980.
            if (std::min(along, lap - along) <= sameStretch) continue;
            const float apart = Vector3::distance(samples[i].position, samples[j].position);
            if (apart >= keepApart) continue;
            throw ContentError(root.file(), pointer(samples[i].segment),
                               "the track to keep " + metres(keepApart) +
                                   " (road, grass and barrier) from its other parts, found " +
                                   metres(apart) + " from the part after control point " +
                                   std::to_string(samples[j].segment));
        }
    }
}

}  // namespace

TrackDescription TrackDescription::load(const std::filesystem::path& file) {
    const ContentNode root = engine::ContentDocument::load(file).root();
    // Refuses unknown members, so a misspelt optional one doesn't quietly leave its default in
    // place.
    root.allowOnly({"name", "centreline", "roadWidth", "grassWidth", "barrier", "waypointSpacing",
                    "nextNodeDistance", "checkpoints", "startDistance", "LevelTime", "TotalLaps"});
    TrackDescription d;
    d.name = root.string("name", file.stem().string());
    d.controlPoints = readCentreline(root);
    d.roadWidth = number(root, "roadWidth", 6, 40);
    d.grassWidth = number(root, "grassWidth", 1, 40);
    if (const auto barrier = root.optionalMember("barrier")) {
        barrier->allowOnly({"height", "thickness"});
        d.barrierHeight = number(*barrier, "height", d.barrierHeight, 0.8, 5);
        d.barrierThickness = number(*barrier, "thickness", d.barrierThickness, 0.5, 10);
    }
    d.waypointSpacing = number(root, "waypointSpacing", d.waypointSpacing, 3, 50);
    d.nextNodeDistance = number(root, "nextNodeDistance", 0, 50);
    // A 14 m road with waypoints every 15 m allows 7 m up to just under 15 m. Both other values
    // have to be read by now.
    if (d.nextNodeDistance < d.roadWidth / 2 || d.nextNodeDistance >= d.waypointSpacing) {
        root.member("nextNodeDistance")
            .fail("a distance of at least half the road width (" + metres(d.roadWidth / 2) +
                  ") and below the waypoint spacing (" + metres(d.waypointSpacing) + ")");
    }
    d.LevelTime = static_cast<float>(root.number("LevelTime", NumberRange::above(0)));
    d.TotalLaps = root.integer("TotalLaps", NumberRange::between(1, 20));

    d.centreline = TrackSpline(d.controlPoints, sampleSpacing);
    const float lap = d.centreline.length();
    // The finish trigger is centred on its line and reaches 1 m past it, so the start position
    // lies beyond the trigger.
    d.startDistance = number(root, "startDistance", startClearance, lap / 4);
    if (root.has("checkpoints")) {
        // On a 1000 m lap with the start at 10 m, the first checkpoint may lie from 0.016 to
        // 0.994.
        float after = (d.startDistance + startClearance) / lap;
        for (const ContentNode& c : root.array("checkpoints")) {
            const float at = static_cast<float>(c.asNumber());
            const float before = 1 - startClearance / lap;
            // Written as "not inside" so that a value that compares false with everything, a NaN,
            // is refused too.
            if (!(at >= after && at <= before)) {
                char range[64];
                std::snprintf(range, sizeof range, "%.3f to %.3f", static_cast<double>(after),
                              static_cast<double>(before));
                c.fail(std::string("a fraction of the lap from ") + range +
                       " (past the start, before the finish, after the checkpoint before)");
            }
            d.checkpoints.push_back(at);
            // The next one has to be at least a metre on: after 0.25 on a 1000 m lap, 0.251 or
            // later. This rules out duplicates.
            after = at + 1 / lap;
        }
    }
    checkShape(d, root);
    return d;
}

}  // namespace scenes
