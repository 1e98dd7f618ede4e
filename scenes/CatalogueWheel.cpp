#include "scenes/CatalogueWheel.h"

#include <string>

#include "engine/core/Log.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_Customization.h"

namespace scenes {

void fitCatalogueWheel(const AssembledCar& car, int design) {
    // A bad catalogue refuses the scene that fits its wheels (its ContentError).
    game::Vexa_ChangableWheels* catalogue = &game::Vexa_ChangableWheels::requireInstance();
    if (design < 0 || static_cast<std::size_t>(design) >= catalogue->wheels.size()) {
        engine::Log::error("wheel design " + std::to_string(design) +
                           " is not in the wheel catalogue");
        return;
    }
    game::Vexa_Customization::ChangeWheels(
        car.controller, catalogue->wheels[static_cast<std::size_t>(design)].wheel);
}

}  // namespace scenes
