/*
 * Copies the stored control scheme into the shared Vexa_Settings, at creation and after either
 * scheme button. The buttons only write the store and call SetControls, so a new choice and a
 * remembered one are applied by the same code.
 */
#include "game/level/ControlsAssigning.h"

#include "engine/core/Bindings.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

// The two control-scheme buttons bind to it by name.
const engine::BindableOperations<ControlsAssigning> bindings{
    {"SetControls", &ControlsAssigning::SetControls},
    {"wheelButton", &ControlsAssigning::wheelButton},
    {"TouchButton", &ControlsAssigning::TouchButton}};

void ControlsAssigning::onCreate() {
    SetControls();
}

void ControlsAssigning::SetControls() {
    const int choice = engine::ProgressStore::current().getInt(keys::Controls);
    Vexa_Settings* settings = Vexa_Settings::Instance();
    if (!settings) return;  // the settings said why they did not load
    // A stored value that matches neither scheme leaves mobileController as it was.
    if (choice == steeringWheel) {
        settings->mobileController = Vexa_Settings::MobileController::SteeringWheel;
    } else if (choice == touchButtons) {
        settings->mobileController = Vexa_Settings::MobileController::TouchScreen;
    }
}

void ControlsAssigning::wheelButton() {
    // Stored first, because SetControls reads the choice back from the store and would otherwise
    // apply the old one.
    engine::ProgressStore::current().setInt(keys::Controls, steeringWheel);
    SetControls();
}

void ControlsAssigning::TouchButton() {
    engine::ProgressStore::current().setInt(keys::Controls, touchButtons);
    SetControls();
}

}  // namespace game
