#pragma once
// Times a minute of frames at 60 per second, headless, in a runtime built fresh for each
// iteration: `build(runtime)` assembles the scene and returns what `report(scene, state)` reads
// into the counters afterwards. Only the frames are timed; "us_per_frame" is their mean.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace bench {

inline constexpr int framesPerMinute = 60 * 60;

template <class Build, class Report>
void timeMinuteOfFrames(benchmark::State& state, Build build, Report report) {
    engine::Log::setEcho(false);
    double frameMicroseconds = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::Vexa_Settings::resetInstance();
        auto rt = std::make_unique<engine::Runtime>();
        auto scene = build(*rt);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < framesPerMinute; ++i) rt->frame(1.0 / 60);
        frameMicroseconds +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        frames += framesPerMinute;

        state.PauseTiming();
        report(scene, state);
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = frameMicroseconds / static_cast<double>(frames);
}

}  // namespace bench
