// The frame rate a player sees in a level: Level 1 driven by the waypoint driver (drifting
// through its bends) in a 1280 × 720 window on its own X display (a private Xvfb when DISPLAY
// is unset), vsync off, drawn by the GL renderer at each quality level. Every frame is timed on
// its own, input to swap, and the median of 600 frames gives the figure, so a few slow frames
// (uploads, a stall of the display server) do not move it. Software GL is held to two threads
// (LP_NUM_THREADS=2 unless set), the budget the game is meant to keep 60 fps on.
//
//   LevelFrameRate/0..2   the median frame at Low, Medium and High ("fps" and "ms_median")
//   FirstStartChoice      the quality level a first start picks on this machine: the probe
//                         the window run draws (FirstRunQuality.h), as "level"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FirstRunQuality.h"
#include "bench/ScratchStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "game/level/WaypointDriver.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/BuildScenes.h"
#include "tests/support/VirtualDisplay.h"

namespace {

constexpr int timedFrames = 600;
constexpr int warmUpFrames = 30;       // drawn before timing: shader and mesh uploads
constexpr int leadInFrames = 60 * 60;  // at most, driven headless into the first drift

std::unique_ptr<engine::Window> window;

// The window every case draws into, opened once; nullptr with the reason when there is none.
engine::Window* sharedWindow(std::string& why) {
    static std::string problem;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("LP_NUM_THREADS", "2", 0);
        if (test::VirtualDisplay::name().empty()) {
            problem = "no display: " + test::VirtualDisplay::problem();
        } else {
            setenv("DISPLAY", test::VirtualDisplay::name().c_str(), 1);
            engine::WindowOptions options;
            options.vsync = false;
            window = engine::Window::open(options, problem);
            if (!window) problem.insert(0, "no GL 3.3 window: ");
        }
    }
    why = problem;
    return window.get();
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One frame as the window run does it: the display's events, then the game's frame.
void windowFrame(engine::Runtime& rt) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    rt.frame(1.0 / 60);
}

void LevelFrameRate(benchmark::State& state) {
    engine::Log::setEcho(false);
    std::string why;
    engine::Window* window = sharedWindow(why);
    if (!window) {
        state.SkipWithError(why.c_str());
        return;
    }
    const int level = static_cast<int>(state.range(0));
    std::vector<double> frames;
    long slidingFrames = 0;
    std::string name;
    for (auto _ : state) {
        state.PauseTiming();
        game::Vexa_Settings::resetInstance();
        bench::ScratchStore scratch;
        engine::ProgressStore::setCurrent(&scratch.store());
        scratch.store().setString(game::keys::Tutorial, game::keys::TutorialMarker);
        {
            engine::Runtime rt;
            scenes::registerScenes(rt);
            rt.loadSceneNow(scenes::startSceneIndex);
            rt.runFrames(2);
            rt.loadSceneNow(1);
            rt.runFrames(2);  // the chosen car has registered
            rt.assemble([&] {
                auto& driver =
                    engine::SceneObject::create("Driver").addComponent<game::WaypointDriver>();
                for (const engine::Transform* node : rt.find("AIPath")->transform().children())
                    driver.waypoints.emplace_back(node->sceneObject());
            });
            engine::QualitySettings::setLevel(level);
            name = engine::QualitySettings::currentLevel().name;
            // Into the first drift headless, so the timed frames begin with smoke and marks.
            const auto& car = *game::Vexa_SceneManager::Instance()->activePlayerVehicle;
            for (int i = 0; i < leadInFrames && !car.driftingNow; ++i) rt.frame(1.0 / 60);
            rt.service<engine::GlRenderer>(*window);
            for (int i = 0; i < warmUpFrames; ++i) windowFrame(rt);
            state.ResumeTiming();
            for (int i = 0; i < timedFrames; ++i) {
                frames.push_back(secondsOf([&] { windowFrame(rt); }));
                if (car.driftingNow) ++slidingFrames;
            }
            state.PauseTiming();
        }
        engine::ProgressStore::setCurrent(nullptr);
        state.ResumeTiming();
    }
    const double median = app::medianSeconds(frames);
    state.counters["ms_median"] = median * 1000;
    state.counters["fps"] = median > 0 ? 1 / median : 0;
    state.counters["sliding_share"] =
        static_cast<double>(slidingFrames) / static_cast<double>(frames.size());
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(name + ", 1280x720, LP_NUM_THREADS=" + (threads ? threads : "unset"));
}
BENCHMARK(LevelFrameRate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

void FirstStartChoice(benchmark::State& state) {
    engine::Log::setEcho(false);
    std::string why;
    engine::Window* window = sharedWindow(why);
    if (!window) {
        state.SkipWithError(why.c_str());
        return;
    }
    app::QualityProbe probe;
    std::string name;
    for (auto _ : state) {
        game::Vexa_Settings::resetInstance();
        engine::Runtime rt;
        scenes::registerScenes(rt);
        rt.service<engine::GlRenderer>(*window);
        probe = app::probeFirstRunQuality(rt, [&] { return secondsOf([&] { windowFrame(rt); }); });
        name = engine::QualitySettings::names()[static_cast<std::size_t>(probe.level)];
    }
    state.counters["level"] = probe.level;
    state.counters["ms_median_low"] = probe.medianSeconds * 1000;
    state.SetLabel("starts at " + name);
}
BENCHMARK(FirstStartChoice)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed before the private display goes with the process.
    window.reset();
    SDL_Quit();
    return 0;
}
