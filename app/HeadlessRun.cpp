/*
 * Plays the game for a set number of frames with no window and reports the result as an exit
 * status. The store is opened first, then the runtime is booted into the play scene, then the loop
 * feeds it equal time steps until the frames run out, a quit is requested or a scene fails to
 * load.
 */
#include "app/HeadlessRun.h"

#include <cstdio>
#include <iostream>

#include "app/ServicesSetup.h"
#include "app/StoreOpening.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "scenes/BuildScenes.h"

namespace app {

bool bootHeadless(engine::Runtime& runtime, const Options& options,
                  const engine::ProgressStore& store) {
    if (!installServices(runtime, options, store)) return false;
    scenes::registerScenes(runtime);
    try {
        scenes::loadPlayScene(runtime);
    } catch (const std::exception& e) {
        std::cerr << "sideslip: the scene \"" << runtime.activeSceneName()
                  << "\" failed to load: " << e.what() << "\n";
        return false;
    }
    return true;
}

int runHeadless(const Options& options) {
    const std::unique_ptr<engine::ProgressStore> store = openProgressStore(options);
    if (!store) return 1;

    // Declared after the store so that it is destroyed before it: the services were installed with
    // a reference to that store.
    engine::Runtime runtime;
    if (!bootHeadless(runtime, options, *store)) return 1;
    const long frames = options.frames.value_or(defaultHeadlessFrames);
    // Every frame gets the same step however long it really took; at 60 fps, 600 frames ask for 10
    // s of game time.
    const double delta = 1.0 / options.fps;
    for (long i = 0; i < frames && !runtime.quitRequested(); ++i) {
        runtime.frame(delta);
        // A scene that failed to load mid-run leaves nothing worth playing.
        if (runtime.sceneLoadFailure()) {
            std::cerr << "sideslip: " << *runtime.sceneLoadFailure() << "\n";
            // Progress made before the failure is still written, though the run exits 1.
            store->save();
            return 1;
        }
    }

    store->save();
    std::printf(
        "headless run: %ld frames at %.4g fps, %.2f s of game time, %llu physics steps, scene "
        "\"%s\"\n",
        static_cast<long>(runtime.frameCount()), options.fps, runtime.time(),
        static_cast<unsigned long long>(runtime.physicsStepCount()),
        runtime.activeSceneName().c_str());
    return 0;
}

}  // namespace app
