#pragma once
// The scene list of the build and the assemblers of each scene.
#include "engine/core/Runtime.h"

namespace scenes {

// Registers every scene of the build with the runtime, start scene at build index 0.
void registerScenes(engine::Runtime& runtime);

}  // namespace scenes
