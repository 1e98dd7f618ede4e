/*
 * Flattens the waypoints to y = 0 and works out each piece's length and each waypoint's curvature
 * once, for later queries to look up. Indices wrap modulo the size, which closes the loop, so
 * queries need a chain that isn't empty.
 */
#include "game/level/WaypointChain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/MathUtil.h"

namespace game {

using engine::Vector3;

WaypointChain::WaypointChain(std::vector<Vector3> points) : points_(std::move(points)) {
    for (Vector3& p : points_) p.y = 0;
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        lengths_.push_back(Vector3::distance(points_[i], points_[(i + 1) % n]));
        total_ += lengths_.back();
    }
    // This needs its own pass: waypoint 0 reads the length of the last piece. Adding n - 1 steps
    // back one without taking the unsigned index below zero.
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 in = direction(i + n - 1), out = direction(i);
        const float turn = Vector3::signedAngle(in, out, Vector3::up()) * engine::math::deg2Rad;
        // Half of both adjoining pieces: a 90° turn between two 10 m pieces gives 1.571 / 10,
        // about 0.157 per m.
        const float span = 0.5f * (pieceLength(i + n - 1) + pieceLength(i));
        curvatures_.push_back(span > 0 ? turn / span : 0);
    }
}

Vector3 WaypointChain::direction(std::size_t i) const {
    const Vector3 d = point(i + 1) - point(i);
    // Coinciding waypoints give no direction, so a fixed unit vector stands in.
    return d.magnitude() > 0 ? d.normalized() : Vector3::forward();
}

WaypointChain::Place WaypointChain::locate(Vector3 position, std::size_t hint,
                                           std::size_t reach) const {
    position.y = 0;
    const std::size_t n = size();
    Place best;
    float nearest = std::numeric_limits<float>::infinity();
    // k = 0 is the piece before hint and k = reach + 1 is the piece at hint + reach.
    for (std::size_t k = 0; k <= reach + 1; ++k) {
        const std::size_t i = (hint + n - 1 + k) % n;
        const Vector3 a = point(i), d = direction(i);
        const float along = std::clamp(Vector3::dot(position - a, d), 0.0f, pieceLength(i));
        const Vector3 closest = a + d * along;
        const float gap = Vector3::distance(position, closest);
        // On an equal gap the piece scanned first is kept.
        if (gap < nearest) {
            nearest = gap;
            // The direction turned 90° about up: (0, 0, 1) gives (1, 0, 0).
            const Vector3 right{d.z, 0, -d.x};
            best = {i, along, Vector3::dot(position - closest, right)};
        }
    }
    return best;
}

Vector3 WaypointChain::ahead(const Place& from, float metres) const {
    std::size_t i = from.segment;
    float left = from.along + metres;
    // With 10 m pieces, 4 m along plus 13 m leaves 7 m on the next piece. The guard stops the walk
    // after one lap.
    for (std::size_t guard = 0; guard < size() && left > pieceLength(i); ++guard) {
        left -= pieceLength(i);
        i = (i + 1) % size();
    }
    return point(i) + direction(i) * std::min(left, pieceLength(i));
}

}  // namespace game
