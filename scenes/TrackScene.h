#pragma once
// A level-like scene on a track, for tests and tools: the track, one player car at the start,
// the vehicle registry, a drift scorer with road detection on (slides on the grass score
// nothing), its telemetry and its HUD, the chase camera, the on-screen controls, and a TrackRespawn
// that puts the car back on the road when it leaves the world. It is in no scene list itself; the
// level scenes build on it with the roster's cars.
#include <functional>
#include <string_view>

#include "scenes/CarAssembler.h"
#include "scenes/MobileControls.h"
#include "scenes/Track.h"

namespace game {
class DriftManager;
class DriftTelemetry;
class TrackRespawn;
class Vexa_SceneManager;
}  // namespace game

namespace scenes {

struct TrackScene {
    Track track;
    AssembledCar car;
    game::Vexa_SceneManager* registry = nullptr;
    game::DriftManager* scorer = nullptr;
    game::DriftTelemetry* telemetry = nullptr;  // beside the scorer
    MobileControls controls;
    game::TrackRespawn* respawn = nullptr;
};

inline constexpr std::string_view trackSceneCar = "cars/drift_car.json";

// Builds the scene in the current runtime; paths are relative to the content directory. A bad
// file is a ContentError and builds nothing.
TrackScene assembleTrackScene(std::string_view trackFile, std::string_view carFile = trackSceneCar);

// Builds the cars inside the scene's assembly, after the registry and the scorer and before the
// camera and the controls, and returns the one the scene is driven with.
using TrackCars = std::function<AssembledCar(const Track&)>;
TrackScene assembleTrackScene(std::string_view trackFile, const TrackCars& cars);

// The "Respawn" that puts the registry's player car back on the road of `track` when it leaves
// the world; the scene and a ghost's world each have one.
game::TrackRespawn& assembleTrackRespawn(const Track& track);

// Where a car is set down at the start: a little above the road, so its wheels settle onto it.
engine::Vector3 carStartPosition(const Track& track);

}  // namespace scenes
