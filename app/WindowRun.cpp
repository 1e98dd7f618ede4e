#include "app/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/ControllerChoice.h"
#include "app/FirstRunQuality.h"
#include "app/ServicesSetup.h"
#include "app/StoreOpening.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/platform/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/sound/Vexa_CarSounds.h"
#include "scenes/BuildScenes.h"
#include "scenes/StartScene.h"

namespace app {
namespace {

// A frame that took longer than this counts as this long, so one stall (a window drag, a
// slow disk) does not throw the car a whole second ahead.
constexpr double longestFrame = 0.1;  // s

// Draws the quality probe with vsync off and returns the level the machine affords.
int probeQuality(engine::Runtime& runtime, engine::Window& window, const Options& options,
                 const std::function<double()>& step) {
    window.setVsync(false);
    const QualityProbe probe = probeFirstRunQuality(runtime, step);
    window.setVsync(options.vsync);
    const std::vector<std::string> names = engine::QualitySettings::names();
    std::printf("first start: median frame %.2f ms at %s over %zu frames; starting at %s\n",
                probe.medianSeconds * 1000, names.front().c_str(), probe.frames,
                names[static_cast<std::size_t>(probe.level)].c_str());
    return probe.level;
}

}  // namespace

int runWindowed(const Options& options, const WindowRunHooks& hooks) {
    std::string error;
    std::unique_ptr<engine::Window> window;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) {
        engine::WindowOptions windowOptions;
        windowOptions.vsync = options.vsync;
        // The mouse stands in for a finger; SDL must not copy touches to the mouse or back.
        engine::SdlInput::disableEventSynthesis();
        window = engine::Window::open(windowOptions, error);
    } else {
        error = "DISPLAY is not set";
    }
    if (!window && options.screenshot) {
        // The fallback drive draws nothing: a screenshot asked for cannot be taken.
        std::cerr << "sideslip: cannot take the screenshot " << *options.screenshot
                  << ": no window (" << error << ")\n";
        return 1;
    }
    if (!window) {
        return runAutoplayDemo(options, "no window (" + error + ")");
    }

    const std::unique_ptr<engine::ProgressStore> store = openProgressStore(options);
    if (!store) return 1;
    applyControllerChoice(options, SDL_GetNumTouchDevices());

    std::vector<double> frameSeconds;
    long framesRun = 0;
    {
        engine::Runtime runtime;
        if (!installServices(runtime, options, *store)) return 1;
        engine::Application::useSystemOpener();
        scenes::registerScenes(runtime);
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window->handle(), &windowWidth, &windowHeight);
        engine::SdlInput input(runtime.service<engine::InputState>(), windowWidth, windowHeight);
        input.openAccelerometer();
        engine::SdlAudio audio(runtime.service<engine::AudioSystem>());
        if (!audio.open()) engine::Log::warning("no sound: " + audio.error());
        game::Vexa_CarSounds::registerSynthSounds(audio.feed());
        engine::GlRenderer* renderer = nullptr;
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        double delta = 1.0 / 60.0;
        bool quit = false;
        // One frame of the game; returns how long it took, wall time.
        auto step = [&] {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) quit = true;
                input.handle(event);
            }
            runtime.frame(hooks.frameSeconds.value_or(std::min(delta, longestFrame)));
            audio.sync();
            const auto now = Clock::now();
            delta = std::chrono::duration<double>(now - last).count();
            last = now;
            return delta;
        };
        try {
            renderer = &runtime.service<engine::GlRenderer>(*window);
            if (!store->hasKey(game::keys::QualitySettings)) {
                // A first start: see what this machine affords before the menu stores the
                // quality it starts at.
                scenes::setFirstRunQualityLevel(probeQuality(runtime, *window, options, step));
            }
            scenes::loadPlayScene(runtime);
        } catch (const std::exception& e) {
            std::cerr << "sideslip: the play scene could not start: " << e.what() << "\n";
            return 1;
        }
        auto runFrame = [&] {
            if (hooks.beforeFrame) hooks.beforeFrame(runtime, framesRun);
            frameSeconds.push_back(step());
            if (hooks.afterFrame) hooks.afterFrame(runtime, framesRun);
            ++framesRun;
        };
        while (!quit && !runtime.quitRequested() &&
               (!options.frames || framesRun < *options.frames)) {
            runFrame();
            if (runtime.sceneLoadFailure()) {
                std::cerr << "sideslip: " << *runtime.sceneLoadFailure() << "\n";
                return 1;
            }
        }
        if (options.screenshot) {
            renderer->requestScreenshot(*options.screenshot);
            runFrame();
            if (renderer->screenshotError() && !renderer->screenshotError()->empty()) {
                std::cerr << "sideslip: " << *renderer->screenshotError() << "\n";
                return 1;
            }
        }
    }
    window.reset();
    // Shuts down what SDL started for every subsystem (its desktop-bus link among them).
    SDL_Quit();
    store->save();
    double median = 0;
    if (frameSeconds.size() > 1) {
        // The first frame carries the start-up, not the game.
        median = medianSeconds(std::vector<double>(frameSeconds.begin() + 1, frameSeconds.end()));
    }
    std::printf("window run: %ld frames, median %.1f fps%s\n", framesRun,
                median > 0 ? 1.0 / median : 0.0, options.vsync ? "" : " (vsync off)");
    return 0;
}

}  // namespace app
