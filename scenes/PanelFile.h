#pragma once
// A UI panel read from content (content/ui/*.json): one canvas holding a tree of named widgets.
// Lengths are canvas units of the 1280 × 720 reference canvas, origin bottom left, y up;
// colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] from 0 to 1.
//
//   { "canvas": { "name": "DriftHud", "sortOrder": 5 },
//     "widgets": [
//       { "name": "SpeedText", "type": "text",
//         "rect": { "anchor": [0, 1], "pivot": [0, 1], "position": [24, -20], "size": [260, 60] },
//         "text": "0", "fontSize": 44, "alignment": "left", "color": "#ffffff" },
//       { "name": "CameraButton", "type": "button", "color": "#00000080",
//         "rect": { "anchor": [1, 1], "position": [-80, -60], "size": [120, 70] },
//         "onClick": [{ "object": "MobileControls", "component": "Vexa_MobileButtons",
//                       "call": "ChangeCamera" }],
//         "children": [{ "name": "CameraButtonLabel", "type": "text", "text": "CAMERA" }] } ] }
//
// Every widget has
//   name       non-empty, used by no other widget of the file nor by its canvas
//   type       panel, image, text, button, slider, group, graph, or a driving control:
//              pedal, steeringWheel, joystick, dragArea
//   rect       anchor (fraction of the parent rect, default [0.5, 0.5]), pivot (fraction of
//              this rect, default [0.5, 0.5]), position (from the anchor to the pivot, default
//              [0, 0]), size (> 0, default: the parent's size), rotation (degrees anticlockwise)
//   active     whether it starts active (default true)
//   role       a word the panel's assembler gives a meaning (e.g. the mobile controls' fields)
//   children   widgets laid out in this one's rect, drawn above it
// and by type:
//   panel, image, button, slider and the driving controls: "color" and
//     "look": { "shape": rounded | rect | circle | ring | knob | wheel,
//               "icon": none | arrow-left | arrow-right | arrow-up | arrow-down }
//   text       "text", "fontSize" (canvas units, default 24), "alignment" (topLeft, top,
//              topRight, left, center, right, bottomLeft, bottom, bottomRight), "color"
//   button     "interactable" (default true), "onClick": bound calls, fired in order:
//              { "object": name, "component": type, "call": operation, "arg": value }
//              "arg" is absent for an operation without one, else a string, an integer, a
//              number or true/false as the operation takes (see engine/core/Bindings.h);
//              "component": "SceneObject" with "call": "SetActive" switches the object itself
//              on or off ("arg": true or false)
//   slider     "minValue", "maxValue", "value", "onValueChanged": bound calls (as "onClick"),
//              fired in order whenever the value changes; they take their "arg", not the value
//   group      "alpha" (0..1): fades everything in it
//   graph      "color" (the backdrop): a line graph that code fills (engine/ui/LineGraph.h)
//   pedal      a button (or with "slider": true a slider) that ramps a driving input
//   steeringWheel  "maximumAngle" (degrees), "resetSpeed" (degrees per frame),
//                  "deadZoneRadius" (px)
//   joystick   "handle": { "size", "color", "look" }, drawn as the child "<name>Handle"
//   dragArea   an area whose drags orbit the chase camera
// Unknown members, types and looks are refused with the file and the value's JSON pointer;
// bindings to an unknown component type or operation, or with the wrong argument, too.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Bindings.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace engine {
class ContentNode;
}

namespace scenes {

enum class WidgetType {
    Panel,
    Image,
    Text,
    Button,
    Slider,
    Group,
    Pedal,
    SteeringWheel,
    Joystick,
    DragArea,
    Graph
};

// "panel", "image", ... as the file writes it.
const char* widgetTypeName(WidgetType type);

struct WidgetRect {
    engine::Vector2 anchor{0.5f, 0.5f};   // fraction of the parent rect
    engine::Vector2 pivot{0.5f, 0.5f};    // fraction of this rect
    engine::Vector2 position;             // canvas units from the anchor to the pivot
    std::optional<engine::Vector2> size;  // canvas units; unset: the parent's size
    float rotation = 0;                   // degrees, anticlockwise
};

// One bound call of a button or slider, checked against the bindings catalogue when read; the
// object is found when the scene is assembled.
struct BindingSpec {
    std::string pointer;  // JSON pointer of the binding in its file
    std::string object;
    const engine::Bindings::ComponentType* component = nullptr;
    const engine::Bindings::Operation* operation = nullptr;
    engine::BindingArg arg;
};

struct WidgetSpec {
    std::string name;
    WidgetType type = WidgetType::Image;
    std::string pointer;  // JSON pointer of the widget in its file
    WidgetRect rect;
    bool active = true;
    std::string role;

    engine::Color color = engine::Color::white();
    engine::ImageLook look;

    // Text.
    std::string text;
    float fontSize = 24;  // canvas units
    engine::TextAlignment alignment = engine::TextAlignment::Center;

    // Button.
    bool interactable = true;
    std::vector<BindingSpec> onClick;

    // Slider, and a pedal with "slider": true.
    float minValue = 0, maxValue = 1, value = 0;
    std::vector<BindingSpec> onValueChanged;
    bool slider = false;

    // Group.
    float alpha = 1;

    // Steering wheel.
    float maximumAngle = 270;  // degrees
    float resetSpeed = 20;     // degrees per frame
    float deadZoneRadius = 5;  // px

    // Joystick handle.
    engine::Vector2 handleSize{100, 100};  // canvas units
    engine::Color handleColor = engine::Color::white();
    engine::ImageLook handleLook{engine::ImageShape::Knob, engine::ImageIcon::None};

    std::vector<WidgetSpec> children;
};

struct PanelFile {
    std::string file;  // as errors name it
    std::string canvasName = "Canvas";
    int sortOrder = 0;
    std::vector<WidgetSpec> widgets;

    // Depth first, parents before children.
    const WidgetSpec* find(std::string_view name) const;
    // The widget named `name`, of `type` when one is given; an assembler that wires a widget by
    // name asks for it before it builds anything. Otherwise a ContentError naming the file and
    // the widget.
    const WidgetSpec& require(std::string_view name,
                              std::optional<WidgetType> type = std::nullopt) const;
    std::vector<const WidgetSpec*> all() const;

    // A bad panel throws engine::ContentError naming the file, the JSON pointer of the value
    // and what was expected there.
    static PanelFile read(const engine::ContentNode& root);
    static PanelFile load(std::string_view file);  // relative to the content directory
};

}  // namespace scenes
