#pragma once
// The scene list of the build: what each build index holds and the assembler that builds it.
//
//   0        "Start"     the main menu, garage, customisation and level selection with the
//                        showroom, and the boot objects (ad controller, boot script, back key)
//   1 … 7    "Level1" …  the level at position p of level selection is index p + 1, built
//                        from its track file (LevelScene)
//   8        "DriftPad"  the drift test pad; never reached from the menu
//   9        "AdsTest"   the ad test panel with its own ad manager; never reached from the menu
//   10       "QualityProbe"  what the window draws on a first start to measure the machine
//
// Scene names are unique: a level restarts by reloading the active scene by name.
#include "engine/core/Runtime.h"

namespace scenes {

inline constexpr int startSceneIndex = 0;
inline constexpr int levelCount = 7;
inline constexpr int driftPadSceneIndex = levelCount + 1;
inline constexpr int adsTestSceneIndex = driftPadSceneIndex + 1;
inline constexpr int qualityProbeSceneIndex = adsTestSceneIndex + 1;
// The scene the play command opens, windowed or headless: the menu.
inline constexpr int playSceneIndex = startSceneIndex;

// Registers every scene of the build with the runtime, in build-index order.
void registerScenes(engine::Runtime& runtime);

// Loads the play scene at once: the start scene, where the run boots as the game does (the ad
// controller of the whole run is made there). Throws what the scene's assembly throws.
void loadPlayScene(engine::Runtime& runtime);

}  // namespace scenes
