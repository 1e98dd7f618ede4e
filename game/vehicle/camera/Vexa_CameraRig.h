#pragma once
// The player camera rig as scenes place it: a root object with the Vexa_Camera, a "Pivot"
// child that carries the impact shake and, below the pivot, the engine camera tagged as the
// main camera. Every view besides the chase view is left off.
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace game {

class Vexa_Camera;

// Builds the rig in the current runtime (inside the running assembly, or in one of its own).
Vexa_Camera& assembleVexaCameraRig(engine::Vector3 position = {},
                                   engine::Quaternion rotation = engine::Quaternion::identity(),
                                   const std::string& name = "Vexa_Camera");

}  // namespace game
