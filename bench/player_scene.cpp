// The whole per-frame cost of the player car's scene at 60 frames per second: on-screen
// controls (gas and right held through the event system), chase camera, recorder sampling
// every physics step, car and wheels, scorer, skid marks and the physics steps, over a
// 60 s headless run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/DriftPadScene.h"

namespace {

constexpr int framesPerMinute = 60 * 60;

void PlayerScene60s(benchmark::State& state) {
    engine::Log::setEcho(false);
    double frameMicroseconds = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::Vexa_Settings::resetInstance();
        auto rt = std::make_unique<engine::Runtime>();
        const scenes::DriftPad pad = scenes::assembleDriftPad();
        // Circle round the middle of the pad, clear of the barriers for the whole minute.
        engine::Transform& car = pad.car.root->transform();
        car.setPosition({0, car.position().y, 0});
        engine::UiTestInput touch(*rt);
        touch.press("GasButton", 0);
        touch.press("RightButton", 1);
        pad.registry->recorder->Record();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < framesPerMinute; ++i) rt->frame(1.0 / 60);
        frameMicroseconds +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        frames += framesPerMinute;

        state.PauseTiming();
        state.counters["speed_kmh"] = pad.car.controller->speed;
        state.counters["samples"] = static_cast<double>(pad.registry->recorder->Transforms.size());
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = frameMicroseconds / static_cast<double>(frames);
    state.SetLabel("target <= 100 us per frame");
}
BENCHMARK(PlayerScene60s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
