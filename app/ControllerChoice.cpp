#include "app/ControllerChoice.h"

namespace app {

ControllerType chooseControllerType(const Options& options, int touchDevices,
                                    ControllerType fromSettings) {
    if (options.keyboard) return ControllerType::Keyboard;
    if (options.touch) return ControllerType::Mobile;
    if (touchDevices == 0) return ControllerType::Keyboard;
    return fromSettings;
}

void applyControllerChoice(const Options& options, int touchDevices) {
    // Nothing to choose: the settings are left unread until the game needs them.
    if (!options.keyboard && !options.touch && touchDevices != 0) return;
    if (game::Vexa_Settings* settings = game::Vexa_Settings::Instance())
        settings->controllerType =
            chooseControllerType(options, touchDevices, settings->controllerType);
}

}  // namespace app
