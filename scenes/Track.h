#pragma once
// Builds a track from its file (see TrackDescription for the format): the road and the grass
// as separate static triangle meshes in pieces along the lap (the road tagged "Road" with the
// ground material "asphalt", the grass tagged "Grass" with "grass"), concrete barrier blocks
// along both edges, the finish line and the checkpoints as trigger boxes across the road, the
// waypoints as objects under "AIPath", and the look of it all.
//
// Meshes rather than boxes under the wheels: they follow the bends without steps or gaps, and
// in pieces of about 50 m a wheel's ray meets only the one or two pieces below it.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "scenes/TrackDescription.h"

namespace scenes {

struct Track {
    TrackDescription description;
    std::vector<engine::Ref<engine::SceneObject>> roadPieces;   // tagged "Road"
    std::vector<engine::Ref<engine::SceneObject>> grassPieces;  // tagged "Grass"
    std::vector<engine::Ref<engine::SceneObject>> barriers;     // tagged "Wall"
    engine::Ref<engine::SceneObject> finishLine;                // trigger across the road
    std::vector<engine::Ref<engine::SceneObject>> checkpoints;  // triggers, in lap order
    engine::Ref<engine::SceneObject> path;                      // "AIPath"
    std::vector<engine::Ref<engine::SceneObject>> waypoints;    // "1", "2", … in driving order
    engine::Vector3 startPosition;                              // on the road
    engine::Quaternion startRotation;

    // From the centreline to the far face of the barriers, m: farther out is off the track.
    float outerLimit() const { return description.barrierOffset() + description.barrierThickness; }
};

inline constexpr const char* roadTag = "Road";
inline constexpr const char* grassTag = "Grass";
inline constexpr const char* wallTag = "Wall";

// Reads and checks the whole file first (a ContentError builds nothing), then builds the
// objects in one assembly of the current runtime.
Track assembleTrack(const std::filesystem::path& file);

}  // namespace scenes
