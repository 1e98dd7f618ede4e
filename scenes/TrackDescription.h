#pragma once
// A racing track read from a track file (content/tracks/level1.json …), checked whole before
// anything is built:
//
//   {
//     "name": "Harbour Hairpins",
//     "centreline": [[0, 0], [0, 140], [60, 180], ...],  // m, (x, z) control points of a
//                                      // closed spline, in driving order; y is 0 everywhere
//     "roadWidth": 14,                 // m, asphalt, tagged "Road"
//     "grassWidth": 6,                 // m of grass from each road edge to the barrier
//     "barrier": { "height": 1.5, "thickness": 3 },  // m, optional; concrete, both sides
//     "waypointSpacing": 15,           // m along the centreline, optional (15)
//     "nextNodeDistance": 9,           // m, at least half the road width, below the spacing
//     "checkpoints": [0.25, 0.5, 0.75],  // fractions of the lap after the finish line
//     "startDistance": 10,             // m from the finish line to the car, driving onwards
//     "LevelTime": 150,                // s
//     "TotalLaps": 3
//   }
//
// The finish line crosses the road at the first control point. The car starts
// `startDistance` metres after it, so a lap ends at the first crossing. Waypoints sit on the
// centreline every `waypointSpacing` metres (rounded so they divide the lap evenly), the first
// one a spacing ahead of the start and the last at the start, each turned to face the driving
// direction, so every bend carries several.
//
// Besides the values, the shape is checked: no bend tighter than the road's half width plus
// the grass (the inner barrier would fold), and no two parts of the lap closer than their
// barriers allow (the track never meets itself). A refused file names the JSON pointer of the
// value at fault; shape errors point at the nearest control point.
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/TrackSpline.h"

namespace scenes {

struct TrackDescription {
    std::string name;
    std::vector<engine::Vector3> controlPoints;  // m, y = 0
    TrackSpline centreline;
    float roadWidth = 14;            // m
    float grassWidth = 6;            // m
    float barrierHeight = 1.5f;      // m
    float barrierThickness = 3;      // m
    float waypointSpacing = 15;      // m
    float nextNodeDistance = 9;      // m
    std::vector<float> checkpoints;  // fractions of the lap, increasing
    float startDistance = 10;        // m
    float LevelTime = 120;           // s
    int TotalLaps = 3;

    static constexpr float sampleSpacing = 3;   // m between the samples meshes and barriers follow
    static constexpr float finishDepth = 2;     // m of road the finish trigger covers
    static constexpr float startClearance = 6;  // m at least between finish line and start

    // From the road's middle to the barrier's road face, m.
    float barrierOffset() const { return roadWidth / 2 + grassWidth; }

    // Reads and checks the file; a ContentError names the file, the pointer and what was
    // expected.
    static TrackDescription load(const std::filesystem::path& file);
};

}  // namespace scenes
