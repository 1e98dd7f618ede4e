#include "scenes/MobileControls.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventDispatcher.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/vehicle/controls/Vexa_MobileButtons.h"
#include "game/vehicle/controls/Vexa_UIController.h"
#include "game/vehicle/controls/Vexa_UIDrag.h"
#include "game/vehicle/controls/Vexa_UIJoystick.h"
#include "game/vehicle/controls/Vexa_UISteeringWheelController.h"
#include "scenes/MobileControlsLayout.h"

namespace scenes {
namespace {

using engine::SceneObject;
using game::Vexa_MobileButtons;

SceneObject& widget(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                    engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
    SceneObject& o = SceneObject::create(name);
    o.transform().setParent(&parent, false);
    auto& rect = o.addComponent<engine::UiRect>();
    rect.anchor = anchor;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.size = size;
    return o;
}

SceneObject& widget(const ControlLayout& c, engine::Transform& parent) {
    SceneObject& o = widget(c.name, parent, c.anchor, c.pivot, c.position, c.size);
    auto& image = o.addComponent<engine::Image>();
    image.color = c.color;
    image.sprite = c.sprite;
    if (!c.label.empty()) {
        SceneObject& label =
            widget(c.name + "Label", o.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, c.size);
        label.addComponent<engine::TextLabel>().text = c.label;
    }
    return o;
}

game::Vexa_UIController& pedal(const ControlLayout& c, SceneObject& o) {
    if (c.slider) {
        o.addComponent<engine::Slider>();
    } else {
        o.addComponent<engine::Button>();
    }
    return o.addComponent<game::Vexa_UIController>();
}

engine::Ref<game::Vexa_UIController>* pedalField(Vexa_MobileButtons& panel, ControlRole role) {
    switch (role) {
        case ControlRole::GasButton:
            return &panel.gasButton;
        case ControlRole::GradualGasButton:
            return &panel.gradualGasButton;
        case ControlRole::BrakeButton:
            return &panel.brakeButton;
        case ControlRole::LeftButton:
            return &panel.leftButton;
        case ControlRole::RightButton:
            return &panel.rightButton;
        case ControlRole::HandbrakeButton:
            return &panel.handbrakeButton;
        case ControlRole::NOSButton:
            return &panel.NOSButton;
        case ControlRole::NOSButtonSteeringWheel:
            return &panel.NOSButtonSteeringWheel;
        default:
            return nullptr;
    }
}

void build(const ControlLayout& c, Vexa_MobileButtons& panel) {
    SceneObject& o = widget(c, panel.transform());
    if (auto* field = pedalField(panel, c.role)) {
        *field = pedal(c, o);
    } else if (c.role == ControlRole::SteeringWheel) {
        o.addComponent<engine::CanvasGroup>();
        o.addComponent<engine::PointerEventDispatcher>();
        auto& wheel = o.addComponent<game::Vexa_UISteeringWheelController>();
        wheel.steeringWheelMaximumsteerAngle = c.maximumAngle;
        wheel.steeringWheelResetPosSpeed = c.resetSpeed;
        wheel.steeringWheelCenterDeadZoneRadius = c.deadZoneRadius;
        panel.steeringWheel = wheel;
    } else if (c.role == ControlRole::Joystick) {
        auto& stick = o.addComponent<game::Vexa_UIJoystick>();
        stick.backgroundSprite = o.getComponent<engine::UiRect>();
        SceneObject& handle =
            widget(c.name + "Handle", o.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, c.handleSize);
        auto& image = handle.addComponent<engine::Image>();
        image.color = c.handleColor;
        image.sprite = c.handleSprite;
        image.raycastTarget = false;  // the whole background takes the finger
        stick.handleSprite = handle.getComponent<engine::UiRect>();
        panel.joystick = stick;
    } else if (c.role == ControlRole::Drag) {
        panel.drag = o.addComponent<game::Vexa_UIDrag>();
    } else if (c.role == ControlRole::GearButton) {
        o.addComponent<engine::Button>();
        panel.gearButton = o;
    } else if (c.role == ControlRole::CameraButton) {
        const engine::Ref<Vexa_MobileButtons> target(panel);
        o.addComponent<engine::Button>().onClick.addCall([target] { target->ChangeCamera(); });
    }
    if (!c.active) o.setActive(false);
}

}  // namespace

MobileControls assembleMobileControls(std::string_view layoutFile) {
    return assembleMobileControls(MobileControlsLayout::load(layoutFile));
}

MobileControls assembleMobileControls(const MobileControlsLayout& layout) {
    MobileControls built;
    engine::Runtime::current().assemble([&] {
        SceneObject& root = SceneObject::create(layout.canvasName);
        built.canvas = &root.addComponent<engine::Canvas>();
        built.canvas->sortOrder = layout.sortOrder;
        built.fade = &root.addComponent<engine::CanvasGroup>();
        built.panel = &root.addComponent<Vexa_MobileButtons>();
        for (const ControlLayout& c : layout.controls) build(c, *built.panel);
    });
    return built;
}

}  // namespace scenes
