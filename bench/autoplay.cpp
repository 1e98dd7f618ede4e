// Each level of the scene list played whole by the autopilot, headless at 60 frames per second:
// from the frame after the level loads (the count-in, then the waypoint driver on the on-screen
// controls) to the win or the fail. Booting the start scene and loading the level are not timed.
// "x_real_time" is game seconds played per second of the thread's processor time (on a busy
// machine wall time counts other work too); the target is at least 1000 for every level on one
// core (a 90 s level in under 90 ms).
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>

#include "app/LevelAutopilot.h"
#include "bench/ScratchStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/BuildScenes.h"

namespace {

constexpr double fps = 60;

// Seconds of this thread's processor time: other work on a busy machine does not count.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
constexpr std::int64_t mostFrames = 600 * 60;  // 10 minutes of game time

void WholeLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool presented = state.range(1) != 0;
    engine::Log::setEcho(false);
    double cpuSeconds = 0, gameSeconds = 0;
    std::int64_t frames = 0;
    app::LevelOutcome last;
    for (auto _ : state) {
        state.PauseTiming();
        game::Vexa_Settings::resetInstance();
        bench::ScratchStore scratch;
        engine::ProgressStore::setCurrent(&scratch.store());
        // A later level: no tutorial holds it.
        scratch.store().setString(game::keys::Tutorial, game::keys::TutorialMarker);
        {
            auto rt = std::make_unique<engine::Runtime>();
            rt->setPresented(presented);
            scenes::registerScenes(*rt);
            rt->loadSceneNow(scenes::startSceneIndex);
            rt->runFrames(2);
            game::selectedLevel = level;
            rt->loadSceneNow(level);
            std::int64_t ran = 0;
            app::LevelAutopilot autopilot(*rt, [&] {
                rt->frame(1 / fps);
                ++ran;
            });
            state.ResumeTiming();

            const double start = threadSeconds();
            last = autopilot.drive(mostFrames);
            cpuSeconds += threadSeconds() - start;

            state.PauseTiming();
            gameSeconds += last.seconds;
            frames += ran;
        }
        engine::ProgressStore::setCurrent(nullptr);
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = gameSeconds / cpuSeconds;
    state.counters["us_per_frame"] = cpuSeconds * 1e6 / static_cast<double>(frames);
    state.counters["game_s"] = last.seconds;
    state.counters["won"] = last.won;
    state.counters["drifts"] = last.drifts;
}
// presented:0 is the headless autoplay's run (nothing shown, so the camera, the visual wheels
// and the skid-mark mesh rest); presented:1 does all that work as a window would.
BENCHMARK(WholeLevel)
    ->ArgsProduct({benchmark::CreateDenseRange(1, scenes::levelCount, 1), {0, 1}})
    ->ArgNames({"level", "presented"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
