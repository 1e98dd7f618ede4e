#pragma once
// The few widget shapes the ad overlay and the banner are built from.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"

namespace engine {

class Runtime;
class TextLabel;

namespace ad_widgets {

// A persistent, inactive root with a canvas drawn at `sortOrder`.
SceneObject& canvasRoot(Runtime& runtime, const std::string& name, int sortOrder);
// A child with a rect; lengths in canvas units.
SceneObject& rect(Runtime& runtime, const std::string& name, SceneObject& parent, Vector2 anchor,
                  Vector2 pivot, Vector2 position, Vector2 size);
// A text label filling its parent's rect.
TextLabel& label(Runtime& runtime, const std::string& name, SceneObject& parent, Vector2 size,
                 const std::string& text, float fontSize, Color color);

}  // namespace ad_widgets
}  // namespace engine
