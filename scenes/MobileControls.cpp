/*
 * Turns a panel file into a canvas of driving controls whose widgets are tied to the fields of one
 * Vexa_MobileButtons. assembleMobileControls loads the file, has checkControlRoles refuse bad
 * roles, builds the widgets with assemblePanel and then passes each widget that has a role to
 * wire. The table in pedalFields serves both the check and the wiring, so a pedal role added there
 * is known to both. The other roles are spelt out in typeFor, isRole and wire, which have to
 * agree.
 */
#include "scenes/MobileControls.h"

#include <map>
#include <optional>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/core/Runtime.h"
#include "game/vehicle/controls/Vexa_MobileButtons.h"
#include "game/vehicle/controls/Vexa_UIController.h"
#include "game/vehicle/controls/Vexa_UIDrag.h"
#include "game/vehicle/controls/Vexa_UIJoystick.h"
#include "game/vehicle/controls/Vexa_UISteeringWheelController.h"
#include "scenes/Panel.h"

namespace scenes {
namespace {

using engine::SceneObject;
using game::Vexa_MobileButtons;

using PedalField = engine::Ref<game::Vexa_UIController> Vexa_MobileButtons::*;

// Maps a pedal role to the panel member it fills, as a pointer to member, so the pedals need no
// branch each. The map is built on the first call and shared afterwards.
const std::map<std::string, PedalField>& pedalFields() {
    static const std::map<std::string, PedalField> fields{
        {"gasButton", &Vexa_MobileButtons::gasButton},
        {"gradualGasButton", &Vexa_MobileButtons::gradualGasButton},
        {"brakeButton", &Vexa_MobileButtons::brakeButton},
        {"leftButton", &Vexa_MobileButtons::leftButton},
        {"rightButton", &Vexa_MobileButtons::rightButton},
        {"handbrakeButton", &Vexa_MobileButtons::handbrakeButton},
        {"NOSButton", &Vexa_MobileButtons::NOSButton},
        {"NOSButtonSteeringWheel", &Vexa_MobileButtons::NOSButtonSteeringWheel}};
    return fields;
}

// The widget type a role needs; nothing for the gear button, which may be any widget.
std::optional<WidgetType> typeFor(const std::string& role) {
    if (pedalFields().count(role)) return WidgetType::Pedal;
    if (role == "steeringWheel") return WidgetType::SteeringWheel;
    if (role == "joystick") return WidgetType::Joystick;
    if (role == "drag") return WidgetType::DragArea;
    return std::nullopt;
}

// The gear button has to be named here because typeFor gives the same empty answer for it as for
// an unknown role.
bool isRole(const std::string& role) {
    return typeFor(role) || role == "gearButton";
}

// Expects a role and widget type that checkControlRoles has accepted: the component looked up is
// the one assemblePanel adds for that type. The gear button stores the object itself, so it needs
// no particular component. A role without a branch changes nothing.
void wire(Vexa_MobileButtons& panel, const std::string& role, SceneObject& o) {
    if (const auto pedal = pedalFields().find(role); pedal != pedalFields().end()) {
        panel.*(pedal->second) = o.getComponent<game::Vexa_UIController>();
    } else if (role == "steeringWheel") {
        panel.steeringWheel = o.getComponent<game::Vexa_UISteeringWheelController>();
    } else if (role == "joystick") {
        panel.joystick = o.getComponent<game::Vexa_UIJoystick>();
    } else if (role == "drag") {
        panel.drag = o.getComponent<game::Vexa_UIDrag>();
    } else if (role == "gearButton") {
        panel.gearButton = o;
    }
}

}  // namespace

void checkControlRoles(const PanelFile& file) {
    std::map<std::string, const WidgetSpec*> seen;
    for (const WidgetSpec* w : file.all()) {
        if (w->role.empty()) continue;
        const std::string where = w->pointer + "/role";
        if (!isRole(w->role)) {
            throw engine::ContentError(file.file, where,
                                       "a role of the controls panel (gasButton, "
                                       "gradualGasButton, brakeButton, leftButton, rightButton, "
                                       "handbrakeButton, NOSButton, NOSButtonSteeringWheel, "
                                       "steeringWheel, joystick, drag, gearButton), found \"" +
                                           w->role + "\"");
        }
        // Unknown roles have been refused above, so an empty type here can only mean the gear
        // button, which skips the comparison.
        if (const auto type = typeFor(w->role); type && *type != w->type) {
            throw engine::ContentError(file.file, where,
                                       "the role of a " + std::string(widgetTypeName(*type)) +
                                           " widget, found \"" + w->role + "\" on a " +
                                           widgetTypeName(w->type));
        }
        // A failed emplace leaves the first entry in place, so the message can name the widget
        // that took the role first.
        if (!seen.emplace(w->role, w).second) {
            throw engine::ContentError(file.file, where,
                                       "a role no other widget has, found \"" + w->role +
                                           "\" again (also on " + seen[w->role]->name + ")");
        }
    }
    // Runs after the loop, so a wrong or repeated role is reported before a missing one. A file
    // with none of the three is reported for brakeButton.
    for (const char* required : {"brakeButton", "leftButton", "rightButton"}) {
        if (!seen.count(required)) {
            throw engine::ContentError(
                file.file, "/widgets",
                std::string("a widget with role \"") + required + "\", found none");
        }
    }
}

MobileControls assembleMobileControls(std::string_view panelFile) {
    const PanelFile file = PanelFile::load(panelFile);
    // Checked before the assembly starts, so a bad role throws while no object has been created.
    checkControlRoles(file);
    MobileControls built;
    engine::Runtime::current().assemble([&] {
        // The panel's entries point into file, which therefore has to outlive this block. The
        // widgets must exist before wire looks up their components, and the result keeps only
        // pointers to scene parts, not to the file.
        const Panel panel = assemblePanel(file);
        built.canvas = panel.canvas;
        built.fade = panel.fade;
        built.panel = &panel.root->addComponent<Vexa_MobileButtons>();
        for (const BuiltWidget& w : panel.widgets) {
            if (!w.entry->role.empty()) wire(*built.panel, w.entry->role, *w.object);
        }
    });
    return built;
}

}  // namespace scenes
