#include "app/HeadlessRun.h"

#include <cstdio>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "scenes/StartScene.h"

namespace app {

int runHeadless(const Options& options) {
    std::optional<engine::ProgressStore> store;
    try {
        store.emplace(options.dataDir ? std::filesystem::path(*options.dataDir)
                                      : engine::defaultDataDirectory());
    } catch (const engine::StoreError& e) {
        std::cerr << "sideslip: " << e.what() << "\n";
        return 1;
    }
    engine::ProgressStore::setCurrent(&*store);

    engine::Runtime runtime;
    scenes::registerScenes(runtime);
    try {
        runtime.loadSceneNow(0);
    } catch (const std::exception& e) {
        std::cerr << "sideslip: the start scene failed to load: " << e.what() << "\n";
        return 1;
    }
    const long frames = options.frames.value_or(defaultHeadlessFrames);
    const double delta = 1.0 / options.fps;
    for (long i = 0; i < frames && !runtime.quitRequested(); ++i) runtime.frame(delta);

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
