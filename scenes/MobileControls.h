#pragma once
// Builds the canvas of on-screen driving controls from a panel file (see PanelFile), puts the
// controls panel (Vexa_MobileButtons) on the canvas object and wires its fields to the widgets
// by their "role":
//
//   gasButton, gradualGasButton, brakeButton, leftButton, rightButton, handbrakeButton,
//   NOSButton, NOSButtonSteeringWheel    pedals
//   steeringWheel, joystick, drag        the steering wheel, joystick and dragArea widgets
//   gearButton                           any widget
//
// The brake, left and right buttons are required and every role appears at most once. Other
// buttons call the panel through their bindings (the camera button: ChangeCamera).
#include <string_view>

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace game {
class Vexa_MobileButtons;
}

namespace scenes {

struct PanelFile;

inline constexpr std::string_view mobileControlsFile = "ui/mobile_controls.json";

struct MobileControls {
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* fade = nullptr;  // on the canvas object: fades all the controls
    game::Vexa_MobileButtons* panel = nullptr;
};

// Builds in the current runtime, as one assembly. A bad file is a ContentError and builds
// nothing.
MobileControls assembleMobileControls(std::string_view panelFile = mobileControlsFile);

// Refuses roles the controls panel has no field for, a role given twice, a role on a widget
// of the wrong type and a missing required role (ContentError with file and pointer).
void checkControlRoles(const PanelFile& file);

}  // namespace scenes
