#pragma once
// The scene list of the build: what each build index holds and the assembler that builds it.
//
//   0        "Start"     main menu, garage, level selection (the menu comes with the front end)
//   1 … 7    "Level1" …  the level at position p of level selection is index p + 1
//   8        "DriftPad"  the drift test pad; never reached from the menu
//
// Scene names are unique: a level restarts by reloading the active scene by name.
#include "engine/core/Runtime.h"

namespace scenes {

inline constexpr int startSceneIndex = 0;
inline constexpr int levelCount = 7;
inline constexpr int driftPadSceneIndex = levelCount + 1;
// The scene the play command opens, windowed or headless: the drift pad until the menu exists.
inline constexpr int playSceneIndex = driftPadSceneIndex;

// Registers every scene of the build with the runtime, in build-index order.
void registerScenes(engine::Runtime& runtime);

}  // namespace scenes
