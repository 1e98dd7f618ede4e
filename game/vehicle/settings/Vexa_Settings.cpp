#include "game/vehicle/settings/Vexa_Settings.h"

#include "game/vehicle/settings/ResourceAsset.h"

namespace game {

std::unique_ptr<Vexa_Settings> Vexa_Settings::instance;

Vexa_Settings* Vexa_Settings::Instance() {
    // Without the asset the cars cannot initialise; the log says why once per attempt.
    return loadResourceOnce(instance, resourcePath, "vehicle settings");
}

void Vexa_Settings::resetInstance() {
    instance.reset();
}

}  // namespace game
