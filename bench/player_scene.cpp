// The whole per-frame cost of the player car's scene at 60 frames per second, in a drift: the
// on-screen controls hold gas and right through the event system, and the car power-slides
// round the middle of the pad (it slides in nine frames of ten) with the chase camera, the
// recorder sampling every physics step, car and wheels, scorer, skid marks and the physics.
//
//   PlayerSceneHeadlessFrame  a 60 s headless run, the game's frame alone
//   PlayerSceneWindowedFrame  the same drift in a hidden window on its own X display (a
//                             private Xvfb when DISPLAY is unset, as the tests start), with the
//                             scene and the UI drawn by the GL renderer at the lowest quality
//                             level, which the window run starts on; skipped without a display
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/DriftPadScene.h"
#include "tests/support/VirtualDisplay.h"

namespace {

constexpr int framesPerMinute = 60 * 60;
constexpr double frameSeconds = 1.0 / 60;

scenes::DriftPad freshPad() {
    game::Vexa_Settings::resetInstance();
    return scenes::assembleDriftPad();
}

// The drift pad with its car in the middle, gas and right held, the recorder recording.
struct DriftingPad {
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    scenes::DriftPad pad = freshPad();
    engine::UiTestInput touch{*rt};
    long frames = 0, slidingFrames = 0;

    DriftingPad() {
        engine::Transform& car = pad.car.root->transform();
        car.setPosition({0, car.position().y, 0});
        touch.press("GasButton", 0);
        touch.press("RightButton", 1);
        pad.registry->recorder->Record();
    }
    void frame() {
        rt->frame(frameSeconds);
        ++frames;
        if (pad.car.controller->driftingNow) ++slidingFrames;
    }
    void report(benchmark::State& state, double microseconds, long timedFrames) const {
        state.counters["us_per_frame"] = microseconds / static_cast<double>(timedFrames);
        state.counters["fps"] = 1e6 * static_cast<double>(timedFrames) / microseconds;
        state.counters["sliding_share"] =
            static_cast<double>(slidingFrames) / static_cast<double>(frames);
        state.counters["speed_kmh"] = pad.car.controller->speed;
    }
};

double microsecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

void PlayerSceneHeadlessFrame(benchmark::State& state) {
    engine::Log::setEcho(false);
    double microseconds = 0;
    long timed = 0;
    std::unique_ptr<DriftingPad> last;
    for (auto _ : state) {
        state.PauseTiming();
        last.reset();
        last = std::make_unique<DriftingPad>();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < framesPerMinute; ++i) last->frame();
        microseconds += microsecondsSince(start);
        timed += framesPerMinute;
    }
    last->report(state, microseconds, timed);
    state.SetLabel("target <= 100 us per frame");
}
BENCHMARK(PlayerSceneHeadlessFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlayerSceneWindowedFrame(benchmark::State& state) {
    engine::Log::setEcho(false);
    if (test::VirtualDisplay::name().empty()) {
        std::string why = "no display: ";
        why += test::VirtualDisplay::problem();
        state.SkipWithError(why.c_str());
        return;
    }
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::open(options, error);
    if (!window) {
        error.insert(0, "no GL 3.3 window: ");
        state.SkipWithError(error.c_str());
        return;
    }
    double microseconds = 0;
    long timed = 0;
    {
        DriftingPad on;
        engine::QualitySettings::setLevel(0);
        // Into the slide headless, then drawn from here on.
        for (int i = 0; i < 20 * 60; ++i) on.frame();
        on.rt->service<engine::GlRenderer>(*window);
        for (int i = 0; i < 60; ++i) on.frame();
        on.frames = on.slidingFrames = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            on.frame();
            microseconds += microsecondsSince(start);
            ++timed;
        }
        on.report(state, microseconds, timed);
    }
    window.reset();
    SDL_Quit();
    state.SetLabel("hidden window, lowest quality level");
}
// Ten seconds of the drift, drawn.
BENCHMARK(PlayerSceneWindowedFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
