// The per-frame cost of a track scene with the waypoint driver at 60 frames per second,
// headless: the driver pressing the on-screen controls, the car with continuous collision,
// its wheels on the mesh road, the scorer's road test, the respawn watch, the chase camera
// and the physics steps, over the first 60 s of Level 1 (two laps' worth of sweepers).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/level/DriftManager.h"
#include "game/level/WaypointDriver.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/TrackScene.h"

namespace {

constexpr int framesPerMinute = 60 * 60;

void TrackSceneWithDriver60s(benchmark::State& state) {
    engine::Log::setEcho(false);
    double frameMicroseconds = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::Vexa_Settings::resetInstance();
        auto rt = std::make_unique<engine::Runtime>();
        const scenes::TrackScene scene = scenes::assembleTrackScene("tracks/level1.json");
        game::WaypointDriver* driver = nullptr;
        rt->assemble([&] {
            driver = &engine::SceneObject::create("Driver").addComponent<game::WaypointDriver>();
            driver->waypoints = scene.track.waypoints;
        });
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < framesPerMinute; ++i) rt->frame(1.0 / 60);
        frameMicroseconds +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        frames += framesPerMinute;

        state.PauseTiming();
        state.counters["speed_kmh"] = scene.car.controller->speed;
        state.counters["drifts"] = driver->drifts;
        state.counters["points"] = scene.scorer->totalDriftScore;
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = frameMicroseconds / static_cast<double>(frames);
}
BENCHMARK(TrackSceneWithDriver60s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
