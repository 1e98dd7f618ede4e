// Ten minutes of game time on the drift pad, headless with the null audio backend: resident
// memory must not grow by more than 1 MB after the first minute. The recorder stays Neutral
// (its samples grow by design). Scripted input: gas and right held, circling the middle. The car
// is the one the game ships, with its own sounds, whose one-shots come and go at every gear
// change.
// Run: bench_soak (Release); the per-minute resident size goes to stderr.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/sound/Vexa_CarSounds.h"
#include "scenes/DriftPadScene.h"

namespace {

constexpr int framesPerMinute = 60 * 60;
constexpr int minutes = 10;

double residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void DriftPadSoak10min(benchmark::State& state) {
    engine::Log::setEcho(false);
    for (auto _ : state) {
        game::Vexa_Settings::resetInstance();
        auto rt = std::make_unique<engine::Runtime>();
        const scenes::DriftPad pad = scenes::assembleDriftPad();
        engine::Transform& car = pad.car.root->transform();
        car.setPosition({0, car.position().y, 0});
        const std::size_t sounds = pad.car.root->getComponents<game::Vexa_CarSounds>().size();
        if (sounds != 1) {
            state.SkipWithError("the shipped car should carry exactly one sound component");
            return;
        }
        engine::UiTestInput touch(*rt);
        touch.press("GasButton", 0);
        touch.press("RightButton", 1);

        double afterFirstMinute = 0, peakGrowth = 0;
        for (int minute = 1; minute <= minutes; ++minute) {
            for (int i = 0; i < framesPerMinute; ++i) rt->frame(1.0 / 60);
            const double rss = residentKilobytes();
            if (minute == 1) afterFirstMinute = rss;
            const double growth = rss - afterFirstMinute;
            if (growth > peakGrowth) peakGrowth = growth;
            std::fprintf(stderr, "minute %2d: resident %.0f kB (+%.0f kB), %.1f km/h\n", minute,
                         rss, growth, static_cast<double>(pad.car.controller->speed));
        }
        state.counters["rss_after_1min_kB"] = afterFirstMinute;
        state.counters["growth_after_1min_kB"] = residentKilobytes() - afterFirstMinute;
        state.counters["peak_growth_kB"] = peakGrowth;
        state.counters["speed_kmh"] = pad.car.controller->speed;
        rt.reset();
    }
    state.SetLabel("target: growth after the first minute <= 1024 kB");
}
BENCHMARK(DriftPadSoak10min)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
