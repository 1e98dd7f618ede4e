/*
 * Reads a layout of on-screen controls into plain values and creates no scene objects. load opens
 * the document and gives its root to read, which takes the canvas settings, passes each entry to
 * readControl and then checks the controls against each other. The first fault ends the reading
 * with an exception, so a layout that read returns has unique roles, unique names and the three
 * required buttons.
 */
#include "scenes/MobileControlsLayout.h"

#include <set>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"

namespace scenes {
namespace {

using engine::ContentNode;
using engine::NumberRange;
using engine::Vector2;

// An absent key keeps the fallback, so callers pass the field's present value to preserve its
// default. The range holds for both components alike.
Vector2 vector2(const ContentNode& node, std::string_view key, Vector2 fallback,
                NumberRange range = {}) {
    if (!node.has(key)) return fallback;
    const std::vector<ContentNode> xy = node.array(key, 2, 2);
    return {static_cast<float>(xy[0].asNumber(range)), static_cast<float>(xy[1].asNumber(range))};
}

// Relies on the order of ControlRole: the pedals are values 0 to 7 and SteeringWheel is 8. A role
// of another kind inserted before NOSButtonSteeringWheel would pass as a pedal.
bool isPedal(ControlRole role) {
    return role <= ControlRole::NOSButtonSteeringWheel;
}

ControlLayout readControl(const ContentNode& node) {
    ControlLayout c;
    // The chosen position is cast straight to the enum, so this list must keep the order of
    // ControlRole: "joystick" stands at index 9, the value of ControlRole::Joystick. The role is
    // read first because it decides which other keys the entry may have, so "slider" is refused on
    // a joystick.
    c.role = static_cast<ControlRole>(node.choice(
        "role", {"gasButton", "gradualGasButton", "brakeButton", "leftButton", "rightButton",
                 "handbrakeButton", "NOSButton", "NOSButtonSteeringWheel", "steeringWheel",
                 "joystick", "drag", "gearButton", "cameraButton"}));
    if (c.role == ControlRole::SteeringWheel) {
        node.allowOnly({"role", "name", "anchor", "pivot", "position", "size", "color", "sprite",
                        "label", "active", "maximumAngle", "resetSpeed", "deadZoneRadius"});
        // These fallbacks repeat the defaults in ControlLayout, which still apply to the other
        // roles; change both together. An angle or speed of zero is refused, but a dead zone of
        // zero is allowed.
        c.maximumAngle =
            static_cast<float>(node.number("maximumAngle", 270, NumberRange::above(0)));
        c.resetSpeed = static_cast<float>(node.number("resetSpeed", 20, NumberRange::above(0)));
        c.deadZoneRadius =
            static_cast<float>(node.number("deadZoneRadius", 5, NumberRange::atLeast(0)));
    } else if (c.role == ControlRole::Joystick) {
        node.allowOnly({"role", "name", "anchor", "pivot", "position", "size", "color", "sprite",
                        "label", "active", "handle"});
        if (const auto handle = node.optionalMember("handle")) {
            handle->allowOnly({"size", "color", "sprite"});
            // A handle without a size keeps 100 × 100, just as a joystick without a handle does.
            c.handleSize = vector2(*handle, "size", c.handleSize, NumberRange::above(0));
            c.handleColor = handle->color("color", c.handleColor);
            c.handleSprite = handle->string("sprite", "");
        }
    } else if (isPedal(c.role)) {
        node.allowOnly({"role", "name", "anchor", "pivot", "position", "size", "color", "sprite",
                        "label", "active", "slider"});
        c.slider = node.boolean("slider", false);
    } else {
        node.allowOnly({"role", "name", "anchor", "pivot", "position", "size", "color", "sprite",
                        "label", "active"});
    }
    c.name = node.string("name");
    if (c.name.empty()) node.member("name").fail("a non-empty name");
    const NumberRange fraction = NumberRange::between(0, 1);
    c.anchor = vector2(node, "anchor", c.anchor, fraction);
    c.pivot = vector2(node, "pivot", c.pivot, fraction);
    // No range, since offsets are often negative: anchor [1, 0] with position [-260, 100] puts the
    // pivot at x = 1280 - 260 = 1020, y = 100 on the reference canvas.
    c.position = vector2(node, "position", c.position);
    c.size = vector2(node, "size", c.size, NumberRange::above(0));
    c.color = node.color("color", c.color);
    c.sprite = node.string("sprite", "");
    c.label = node.string("label", "");
    c.active = node.boolean("active", true);
    return c;
}

}  // namespace

// Returns null for a role the layout leaves out, such as an optional gas button. The pointer leads
// into controls, so it is good only while that vector stays unchanged and alive.
const ControlLayout* MobileControlsLayout::find(ControlRole role) const {
    for (const ControlLayout& c : controls) {
        if (c.role == role) return &c;
    }
    return nullptr;
}

MobileControlsLayout MobileControlsLayout::read(const ContentNode& root) {
    root.allowOnly({"canvas", "controls"});
    MobileControlsLayout layout;
    if (const auto canvas = root.optionalMember("canvas")) {
        canvas->allowOnly({"name", "sortOrder"});
        layout.canvasName = canvas->string("name", layout.canvasName);
        layout.sortOrder = canvas->integer("sortOrder", 0);
    }
    std::set<ControlRole> roles;
    // Seeded with the canvas name, so the canvas has to be read before this point for a control of
    // the same name to be refused.
    std::set<std::string> names{layout.canvasName};
    for (const ContentNode& node : root.array("controls")) {
        ControlLayout c = readControl(node);
        if (!roles.insert(c.role).second) node.member("role").fail("a role no other control has");
        if (!names.insert(c.name).second)
            node.member("name").fail("a name no other control (nor the canvas) has");
        layout.controls.push_back(std::move(c));
    }
    // A missing role has no entry of its own to point at, so the error names the controls member
    // as a whole.
    const ContentNode controls = root.member("controls");
    for (const auto& [role, key] : {std::pair{ControlRole::BrakeButton, "brakeButton"},
                                    std::pair{ControlRole::LeftButton, "leftButton"},
                                    std::pair{ControlRole::RightButton, "rightButton"}}) {
        if (!roles.count(role)) {
            throw engine::ContentError(controls.file(), controls.pointer(),
                                       std::string("a control with role \"") + key + "\"");
        }
    }
    return layout;
}

// The document is a temporary that lives until read has returned; the layout holds its own strings
// and numbers and no nodes.
MobileControlsLayout MobileControlsLayout::load(std::string_view file) {
    return read(engine::ContentDocument::load(engine::contentPath(file)).root());
}

}  // namespace scenes
