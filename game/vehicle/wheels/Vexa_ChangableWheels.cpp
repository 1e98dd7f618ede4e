/*
 * Holds the one shared wheel catalogue: each function passes the same static pointer to a resource
 * helper that loads it once, requires it or forgets it.
 */
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"

#include "game/vehicle/settings/ResourceAsset.h"

namespace game {

std::unique_ptr<Vexa_ChangableWheels> Vexa_ChangableWheels::instance;

Vexa_ChangableWheels* Vexa_ChangableWheels::Instance() {
    return loadResourceOnce(instance, resourcePath, "wheel catalogue");
}

Vexa_ChangableWheels& Vexa_ChangableWheels::requireInstance() {
    return requireResource(instance, resourcePath);
}

void Vexa_ChangableWheels::resetInstance() {
    forgetResource(instance);
}

}  // namespace game
