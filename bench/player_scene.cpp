// The whole per-frame cost of the player car's scene at 60 frames per second, in a drift: the
// on-screen controls hold gas and right through the event system, and the car power-slides
// round the middle of the pad (it slides in nine frames of ten, laying skid marks all the way)
// with the chase camera, the recorder sampling every physics step, car and wheels, scorer,
// skid marks and the physics.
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

#include "bench/MinuteOfFrames.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/wheels/Vexa_Skidmarks.h"
#include "scenes/DriftPadScene.h"
#include "tests/support/VirtualDisplay.h"

namespace {

// The drift pad with its car in the middle, gas and right held, the recorder recording.
struct HeldPad {
    scenes::DriftPad pad;
    std::unique_ptr<engine::UiTestInput> touch;

    static HeldPad build(engine::Runtime& rt) {
        HeldPad held{scenes::assembleDriftPad(), std::make_unique<engine::UiTestInput>(rt)};
        engine::Transform& car = held.pad.car.root->transform();
        car.setPosition({0, car.position().y, 0});
        held.touch->press("GasButton", 0);
        held.touch->press("RightButton", 1);
        held.pad.registry->recorder->Record();
        return held;
    }
    void report(engine::Runtime& rt, benchmark::State& state) const {
        state.counters["speed_kmh"] = pad.car.controller->speed;
        state.counters["samples"] = static_cast<double>(pad.registry->recorder->Transforms.size());
        const auto* marks = rt.findObjectOfType<game::Vexa_Skidmarks>();
        state.counters["skid_sections"] = marks ? marks->numMarks : 0;
    }
};

void PlayerSceneHeadlessFrame(benchmark::State& state) {
    engine::Runtime* runtime = nullptr;
    bench::timeMinuteOfFrames(
        state,
        [&](engine::Runtime& rt) {
            runtime = &rt;
            return HeldPad::build(rt);
        },
        [&](const HeldPad& held, benchmark::State& s) { held.report(*runtime, s); });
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
    long frames = 0, slidingFrames = 0;
    {
        game::Vexa_Settings::resetInstance();
        engine::Runtime rt;
        const HeldPad held = HeldPad::build(rt);
        engine::QualitySettings::setLevel(0);
        // Into the slide headless, then drawn from here on.
        for (int i = 0; i < 20 * 60; ++i) rt.frame(1.0 / 60);
        rt.service<engine::GlRenderer>(*window);
        for (int i = 0; i < 60; ++i) rt.frame(1.0 / 60);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            rt.frame(1.0 / 60);
            microseconds +=
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            ++frames;
            if (held.pad.car.controller->driftingNow) ++slidingFrames;
        }
        held.report(rt, state);
    }
    window.reset();
    SDL_Quit();
    state.counters["us_per_frame"] = microseconds / static_cast<double>(frames);
    state.counters["fps"] = 1e6 * static_cast<double>(frames) / microseconds;
    state.counters["sliding_share"] =
        static_cast<double>(slidingFrames) / static_cast<double>(frames);
    state.SetLabel("hidden window, lowest quality level");
}
// Ten seconds of the drift, drawn.
BENCHMARK(PlayerSceneWindowedFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
