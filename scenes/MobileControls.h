#pragma once
// Builds the canvas of on-screen driving controls from a layout file (see MobileControlsLayout):
// a canvas object holding the panel (Vexa_MobileButtons) and a canvas group for fading, and one
// child object per control with its rect, image, label and control component, wired into the
// panel's fields.
#include <string_view>

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace game {
class Vexa_MobileButtons;
}

namespace scenes {

struct MobileControlsLayout;

inline constexpr std::string_view mobileControlsFile = "ui/mobile_controls.json";

struct MobileControls {
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* fade = nullptr;  // on the canvas object: fades all the controls
    game::Vexa_MobileButtons* panel = nullptr;
};

// Builds in the current runtime, as one assembly. A bad file is a ContentError and builds
// nothing.
MobileControls assembleMobileControls(std::string_view layoutFile = mobileControlsFile);
MobileControls assembleMobileControls(const MobileControlsLayout& layout);

}  // namespace scenes
