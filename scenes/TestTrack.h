#pragma once
// A test pad for driving and tuning, read from a track file (content/tracks/*.json): a ground
// box and barrier walls, all static.
//
//   {
//     "name": "Test track",
//     "materials": { "asphalt": { "friction": 1.0, "bounciness": 0.0 }, ... },
//     "ground": { "size": [400, 1, 400], "pitchDegrees": 0, "material": "asphalt",
//                 "tag": "Road", "layer": 0 },
//     "road": { "points": [[0, 0, -100], ...], "width": 14, "closed": true },
//     "barrierMaterial": "concrete", "barrierTag": "Wall",
//     "barriers": [ { "position": [0, 0.6, 150], "size": [10, 1.2, 1], "yawDegrees": 0 }, ... ],
//     "spawn": { "position": [0, 0, -100], "yawDegrees": 0 }
//   }
//
// The ground's top face passes through the origin; pitchDegrees tilts it about x, and a
// positive pitch makes it fall away towards +z. Barrier positions are the boxes' centres and
// their length runs along their own x. The road is painted on the ground (no collider of
// its own: the ground underneath is what the wheels touch). Materials named by the ground or the
// barriers must be listed; every member other than "ground" is optional.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"

namespace scenes {

struct TestTrack {
    std::string name;
    engine::Ref<engine::SceneObject> ground;
    std::vector<engine::Ref<engine::SceneObject>> barriers;
    float groundPitchDegrees = 0;
    engine::Vector3 spawnPosition;  // on the ground, world space
    engine::Quaternion spawnRotation;
};

// Reads and checks the whole file first (a ContentError names the file, the JSON pointer and
// what was expected, and nothing is built), then builds the objects in one assembly of the
// current runtime.
TestTrack assembleTestTrack(const std::filesystem::path& file);

}  // namespace scenes
