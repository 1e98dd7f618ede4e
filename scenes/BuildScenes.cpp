/*
 * Fills the runtime's scene list with names and assembly callbacks; the order of the add calls has
 * to match the index constants in the header, because loadPlayScene loads by index.
 */
#include "scenes/BuildScenes.h"

#include <string>

#include "scenes/AdsTestScene.h"
#include "scenes/CatalogueWheel.h"
#include "scenes/DriftPadScene.h"
#include "scenes/LevelScene.h"
#include "scenes/QualityProbeScene.h"
#include "scenes/StartScene.h"

namespace scenes {

void registerScenes(engine::Runtime& runtime) {
    runtime.scenes().add("Start", [] { assembleStartScene(); });
    // The callback captures level by value, since it can run after this loop has ended.
    for (int level = 1; level <= levelCount; ++level)
        runtime.scenes().add("Level" + std::to_string(level),
                             [level] { assembleLevelScene(level); });
    runtime.scenes().add("DriftPad", [] {
        const DriftPad pad = assembleDriftPad();
        fitCatalogueWheelWhenStarted(pad.car);
    });
    runtime.scenes().add("AdsTest", [] { assembleAdsTestScene(); });
    runtime.scenes().add("QualityProbe", [] { assembleQualityProbe(); });
}

void loadPlayScene(engine::Runtime& runtime) {
    runtime.loadSceneNow(playSceneIndex);
}

}  // namespace scenes
