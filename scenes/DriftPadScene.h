#pragma once
// The drift test pad: a large flat asphalt area inside a ring of barriers, with one player
// car, the vehicle registry, the chase camera, the on-screen controls (or, when the car is
// driven from the keyboard, a hint of the keys), a drift scorer, the driving HUD that shows its
// points and the car's speed, and the back key's ExitDemo, read from a scene file
// (content/scenes/drift_pad.json):
//
//   { "track": "tracks/test_track.json", "car": "cars/drift_car.json",
//     "scorer": { "driftTime": 1, "roadDetection": false } }
//
// Paths are relative to the content directory.
#include <string_view>

#include "engine/core/Ref.h"
#include "scenes/CarAssembler.h"
#include "scenes/MobileControls.h"
#include "scenes/TestTrack.h"

namespace game {
class DriftManager;
class DriftTelemetry;
class Vexa_SceneManager;
}  // namespace game

namespace scenes {

inline constexpr std::string_view driftPadFile = "scenes/drift_pad.json";

struct DriftPad {
    TestTrack track;
    AssembledCar car;
    game::Vexa_SceneManager* registry = nullptr;
    game::DriftManager* scorer = nullptr;
    game::DriftTelemetry* telemetry = nullptr;  // beside the scorer
    MobileControls controls;
};

// Builds the pad in the current runtime; a bad file is a ContentError and builds nothing.
// `carFile` (relative to the content directory) puts another car on the pad; empty keeps the
// scene file's car.
DriftPad assembleDriftPad(std::string_view sceneFile = driftPadFile, std::string_view carFile = {});

}  // namespace scenes
