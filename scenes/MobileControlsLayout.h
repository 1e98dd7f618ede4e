#pragma once
// The layout of the on-screen driving controls, read from a content file
// (content/ui/mobile_controls.json). One entry per control, in draw order (later entries draw
// above and are hit first); lengths are canvas units of the 1280 × 720 reference canvas:
//
//   { "canvas": { "name": "MobileControls", "sortOrder": 10 },
//     "controls": [
//       { "role": "brakeButton", "name": "BrakeButton", "anchor": [1, 0], "position": [-260, 100],
//         "size": [130, 130], "color": "#d03030cc", "label": "BRAKE" }, ... ] }
//
// A role names the panel field the control fills ("gasButton", "steeringWheel", ...) or the
// camera button; the brake, left and right buttons are required, every role appears at most
// once and every name is unique, so tests can touch a control by its name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {
class ContentNode;
}

namespace scenes {

enum class ControlRole : std::uint8_t {
    GasButton,
    GradualGasButton,
    BrakeButton,
    LeftButton,
    RightButton,
    HandbrakeButton,
    NOSButton,
    NOSButtonSteeringWheel,
    SteeringWheel,
    Joystick,
    Drag,
    GearButton,
    CameraButton
};

struct ControlLayout {
    ControlRole role = ControlRole::GasButton;
    std::string name;
    engine::Vector2 anchor{0.5f, 0.5f};  // fraction of the screen, from bottom left
    engine::Vector2 pivot{0.5f, 0.5f};   // fraction of the control
    engine::Vector2 position;            // canvas units from the anchor to the pivot
    engine::Vector2 size{100, 100};      // canvas units
    engine::Color color = engine::Color::white();
    std::string sprite;   // empty: a plain coloured rectangle
    std::string label;    // empty: no text
    bool active = true;   // before the panel's first layout
    bool slider = false;  // a pedal set part way by sliding along it (pedal roles only)

    // The steering wheel's tuning.
    float maximumAngle = 270;  // degrees
    float resetSpeed = 20;     // degrees per frame
    float deadZoneRadius = 5;  // px

    // The joystick's handle.
    engine::Vector2 handleSize{100, 100};  // canvas units
    engine::Color handleColor = engine::Color::white();
    std::string handleSprite;
};

struct MobileControlsLayout {
    std::string canvasName = "MobileControls";
    int sortOrder = 0;
    std::vector<ControlLayout> controls;  // draw order

    const ControlLayout* find(ControlRole role) const;

    // A bad layout throws engine::ContentError naming the file, the value and what was expected.
    static MobileControlsLayout read(const engine::ContentNode& root);
    static MobileControlsLayout load(std::string_view file);
};

}  // namespace scenes
