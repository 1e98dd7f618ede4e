#pragma once
// A closed chain of waypoints on the ground, in driving order: where a point lies along it,
// what lies ahead, and how sharply it bends at each waypoint.
#include <cstddef>
#include <vector>

#include "engine/core/Vector3.h"

namespace game {

class WaypointChain {
public:
    // Where a point lies: on the piece from waypoint `segment` to the next one.
    struct Place {
        std::size_t segment = 0;
        float along = 0;    // m from the piece's first waypoint
        float lateral = 0;  // m off the chain, positive to the right of the driving direction
    };

    // At least three points; y is ignored.
    explicit WaypointChain(std::vector<engine::Vector3> points);

    std::size_t size() const { return points_.size(); }
    engine::Vector3 point(std::size_t i) const { return points_[i % size()]; }
    float pieceLength(std::size_t i) const { return lengths_[i % size()]; }
    float length() const { return total_; }  // m round the lap
    // 1/m at waypoint i, positive where the chain turns right.
    float curvature(std::size_t i) const { return curvatures_[i % size()]; }
    // Unit direction of the piece from waypoint i.
    engine::Vector3 direction(std::size_t i) const;

    // The nearest place among the pieces from `hint` − 1 to `hint` + `reach`; the chain passes
    // near itself only where the track's barriers part it, so the car's own stretch is nearest.
    Place locate(engine::Vector3 position, std::size_t hint, std::size_t reach = 4) const;
    // The point `metres` further along the chain from `from`.
    engine::Vector3 ahead(const Place& from, float metres) const;

private:
    std::vector<engine::Vector3> points_;
    std::vector<float> lengths_;
    std::vector<float> curvatures_;
    float total_ = 0;
};

}  // namespace game
