#include "game/vehicle/settings/Vexa_Settings.h"

#include "game/vehicle/settings/ResourceAsset.h"

namespace game {

std::unique_ptr<Vexa_Settings> Vexa_Settings::instance;

Vexa_Settings* Vexa_Settings::Instance() {
    // Without the asset the cars cannot initialise; the log says why, once.
    return loadResourceOnce(instance, resourcePath, "vehicle settings");
}

Vexa_Settings& Vexa_Settings::requireInstance() {
    return requireResource(instance, resourcePath);
}

void Vexa_Settings::resetInstance() {
    forgetResource(instance);
}

}  // namespace game
