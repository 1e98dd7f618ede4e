// The per-frame cost of a track scene with the waypoint driver at 60 frames per second,
// headless: the driver pressing the on-screen controls, the car with continuous collision,
// its wheels on the mesh road, the scorer's road test, the respawn watch, the chase camera
// and the physics steps, over the first 60 s of Level 1 (two laps of sweepers).
#include <benchmark/benchmark.h>

#include "bench/MinuteOfFrames.h"
#include "game/level/DriftManager.h"
#include "game/level/WaypointDriver.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "scenes/TrackScene.h"

namespace {

struct DrivenTrack {
    scenes::TrackScene scene;
    game::WaypointDriver* driver = nullptr;
};

void TrackSceneWithDriver60s(benchmark::State& state) {
    bench::timeMinuteOfFrames(
        state,
        [](engine::Runtime& rt) {
            DrivenTrack d{scenes::assembleTrackScene("tracks/level1.json")};
            rt.assemble([&] {
                d.driver =
                    &engine::SceneObject::create("Driver").addComponent<game::WaypointDriver>();
                d.driver->waypoints = d.scene.track.waypoints;
            });
            return d;
        },
        [](const DrivenTrack& d, benchmark::State& s) {
            s.counters["speed_kmh"] = d.scene.car.controller->speed;
            s.counters["drifts"] = d.driver->drifts;
            s.counters["points"] = d.scene.scorer->totalDriftScore;
        });
}
BENCHMARK(TrackSceneWithDriver60s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
