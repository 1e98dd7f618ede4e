#include "scenes/BuildScenes.h"

#include <string>

#include "scenes/CatalogueWheel.h"
#include "scenes/DriftPadScene.h"

namespace scenes {

void registerScenes(engine::Runtime& runtime) {
    // The start scene and the levels are named placeholders until the front end and the
    // levels fill them, so the indices the game addresses are fixed now.
    runtime.scenes().add("Start", [] {});
    for (int level = 1; level <= levelCount; ++level)
        runtime.scenes().add("Level" + std::to_string(level), [] {});
    runtime.scenes().add("DriftPad", [] {
        const DriftPad pad = assembleDriftPad();
        fitCatalogueWheelWhenStarted(pad.car);
    });
}

}  // namespace scenes
