/*
 * Switches the hint object on or off at start; without a settings instance it is switched off.
 */
#include "game/vehicle/controls/KeyboardHint.h"

#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

void KeyboardHint::onStart() {
    if (!hint) return;
    const Vexa_Settings* settings = Vexa_Settings::Instance();
    hint->setActive(settings &&
                    settings->controllerType == Vexa_Settings::ControllerType::Keyboard);
}

}  // namespace game
