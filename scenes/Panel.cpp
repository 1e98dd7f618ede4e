/*
 * Builds the scene objects of a panel from its parsed file. assemblePanel creates the canvas
 * object and lets a Builder descend through the widget tree; for each widget, build places the
 * object, records it in the Panel and has addParts attach the components its type needs. The Panel
 * points both to the scene objects and to the file's widget entries, so the PanelFile must stay
 * alive and unmoved while those entries are used.
 */
#include "scenes/Panel.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineGraph.h"
#include "engine/ui/PointerEventDispatcher.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WidgetKind.h"
#include "game/vehicle/controls/Vexa_UIController.h"
#include "game/vehicle/controls/Vexa_UIDrag.h"
#include "game/vehicle/controls/Vexa_UIJoystick.h"
#include "game/vehicle/controls/Vexa_UISteeringWheelController.h"
#include "scenes/PanelBindings.h"

namespace scenes {
namespace {

using engine::SceneObject;
using engine::Vector2;

// Holds references to the file and the Panel being filled, so it is meant to live only within one
// assemblePanel call.
class Builder {
public:
    Builder(const PanelFile& file, Panel& panel) : file_(file), panel_(panel) {}

    // Creates a widget and then, depth first, its children. Parents are recorded before children:
    // A with children A1 and A2, followed by B, gives the order A, A1, A2, B.
    void build(const WidgetSpec& w, engine::Transform& parent, Vector2 parentSize) {
        SceneObject& o = SceneObject::create(w.name);
        o.transform().setParent(&parent, false);
        auto& rect = o.addComponent<engine::UiRect>();
        rect.anchor = w.rect.anchor;
        rect.pivot = w.rect.pivot;
        rect.anchoredPosition = w.rect.position;
        // A widget without a size takes its parent's, and passes it on: under a 400 × 300 parent,
        // an unsized child and its unsized child are both 400 × 300.
        rect.size = w.rect.size.value_or(parentSize);
        rect.rotation = w.rect.rotation;
        o.addComponent<engine::WidgetKind>().kind = widgetTypeName(w.type);
        panel_.widgets.push_back({&w, &o});
        addParts(w, o);
        // Passes the resolved rect.size, because w.rect.size may be empty.
        for (const WidgetSpec& child : w.children) build(child, o.transform(), rect.size);
        // Comes last, so the object is switched off only after its parts and its whole subtree
        // have been built.
        if (!w.active) o.setActive(false);
    }

private:
    // The common background of all types except text, group and graph. It goes on before the
    // type's other components.
    static engine::Image& image(const WidgetSpec& w, SceneObject& o) {
        auto& image = o.addComponent<engine::Image>();
        image.color = w.color;
        image.look = w.look;
        return image;
    }

    // The game components added here are the ones the wiring of the driving controls looks up by
    // role, so a change to a pedal, steering wheel, joystick or drag area has to be matched there.
    void addParts(const WidgetSpec& w, SceneObject& o) {
        switch (w.type) {
            case WidgetType::Panel:
            case WidgetType::Image:
                image(w, o);
                break;
            case WidgetType::Text: {
                auto& label = o.addComponent<engine::TextLabel>();
                label.text = w.text;
                label.fontSize = w.fontSize;
                label.alignment = w.alignment;
                label.color = w.color;
                break;
            }
            case WidgetType::Button: {
                image(w, o);
                auto& button = o.addComponent<engine::Button>();
                button.interactable = w.interactable;
                bindCalls(button.onClick, w.onClick, file_.file);
                break;
            }
            case WidgetType::Slider: {
                image(w, o);
                auto& slider = o.addComponent<engine::Slider>();
                // The limits go in before the value, so it is set against the file's range.
                // Setting it without notifying, and before the calls are bound, keeps construction
                // from running the onValueChanged calls.
                slider.minValue = w.minValue;
                slider.maxValue = w.maxValue;
                slider.setValueWithoutNotify(w.value);
                bindCalls(slider.onValueChanged, w.onValueChanged, file_.file);
                break;
            }
            case WidgetType::Group:
                o.addComponent<engine::CanvasGroup>().alpha = w.alpha;
                break;
            case WidgetType::Pedal:
                image(w, o);
                // A pedal gets either a Slider or a Button, never both, and the controller is
                // added after it.
                if (w.slider) {
                    o.addComponent<engine::Slider>();
                } else {
                    o.addComponent<engine::Button>();
                }
                o.addComponent<game::Vexa_UIController>();
                break;
            case WidgetType::SteeringWheel: {
                image(w, o);
                o.addComponent<engine::CanvasGroup>();
                o.addComponent<engine::PointerEventDispatcher>();
                auto& wheel = o.addComponent<game::Vexa_UISteeringWheelController>();
                wheel.steeringWheelMaximumsteerAngle = w.maximumAngle;
                wheel.steeringWheelResetPosSpeed = w.resetSpeed;
                wheel.steeringWheelCenterDeadZoneRadius = w.deadZoneRadius;
                break;
            }
            case WidgetType::Joystick:
                image(w, o);
                joystick(w, o);
                break;
            case WidgetType::DragArea:
                image(w, o);
                o.addComponent<game::Vexa_UIDrag>();
                break;
            case WidgetType::Graph:
                o.addComponent<engine::LineGraph>().color = w.color;
                break;
        }
    }

    // Adds the stick and a handle object of its own, so a widget "Stick" gets a child
    // "StickHandle". The handle is not recorded in panel_.widgets, so Panel::object does not find
    // it. As addParts runs before the children are built, the handle comes before any child
    // widgets from the file.
    static void joystick(const WidgetSpec& w, SceneObject& o) {
        auto& stick = o.addComponent<game::Vexa_UIJoystick>();
        // Finds the UiRect that build put on this object before calling addParts.
        stick.backgroundSprite = o.getComponent<engine::UiRect>();
        SceneObject& handle = SceneObject::create(w.name + "Handle");
        handle.transform().setParent(&o.transform(), false);
        auto& rect = handle.addComponent<engine::UiRect>();
        rect.size = w.handleSize;
        handle.addComponent<engine::WidgetKind>().kind = "image";
        auto& image = handle.addComponent<engine::Image>();
        image.color = w.handleColor;
        image.look = w.handleLook;
        image.raycastTarget = false;  // the whole background takes the finger
        stick.handleSprite = rect;
    }

    const PanelFile& file_;
    Panel& panel_;
};

}  // namespace

// Gives the first match in build order, or null. The canvas object is not in the list, so its name
// finds nothing unless a widget shares it. Names are read through the file's entries.
SceneObject* Panel::object(std::string_view name) const {
    for (const BuiltWidget& w : widgets) {
        if (w.entry->name == name) return w.object;
    }
    return nullptr;
}

Panel assemblePanel(const PanelFile& file) {
    Panel panel;
    // The block fills the local panel by reference. Returning it by value is fine because its
    // pointers lead to scene objects and file entries, not into the Panel itself.
    engine::Runtime::current().assemble([&] {
        SceneObject& root = SceneObject::create(file.canvasName);
        panel.root = &root;
        panel.canvas = &root.addComponent<engine::Canvas>();
        panel.canvas->sortOrder = file.sortOrder;
        panel.fade = &root.addComponent<engine::CanvasGroup>();
        root.addComponent<engine::WidgetKind>().kind = "canvas";
        Builder builder(file, panel);
        // Top-level widgets have no parent widget, so one without a size covers the canvas's whole
        // reference resolution.
        for (const WidgetSpec& w : file.widgets)
            builder.build(w, root.transform(), panel.canvas->referenceResolution);
    });
    return panel;
}

}  // namespace scenes
