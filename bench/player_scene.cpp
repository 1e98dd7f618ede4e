// The whole per-frame cost of the player car's scene at 60 frames per second: on-screen
// controls (gas and right held through the event system), chase camera, recorder sampling
// every physics step, car and wheels, scorer, skid marks and the physics steps, over a
// 60 s headless run.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/MinuteOfFrames.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/DriftPadScene.h"

namespace {

struct HeldPad {
    scenes::DriftPad pad;
    std::unique_ptr<engine::UiTestInput> touch;
};

void PlayerScene60s(benchmark::State& state) {
    bench::timeMinuteOfFrames(
        state,
        [](engine::Runtime& rt) {
            HeldPad held{scenes::assembleDriftPad(), std::make_unique<engine::UiTestInput>(rt)};
            // Circle round the middle of the pad, clear of the barriers for the whole minute.
            engine::Transform& car = held.pad.car.root->transform();
            car.setPosition({0, car.position().y, 0});
            held.touch->press("GasButton", 0);
            held.touch->press("RightButton", 1);
            held.pad.registry->recorder->Record();
            return held;
        },
        [](const HeldPad& held, benchmark::State& s) {
            s.counters["speed_kmh"] = held.pad.car.controller->speed;
            s.counters["samples"] =
                static_cast<double>(held.pad.registry->recorder->Transforms.size());
        });
    state.SetLabel("target <= 100 us per frame");
}
BENCHMARK(PlayerScene60s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
