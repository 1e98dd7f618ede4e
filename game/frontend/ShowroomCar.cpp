/*
 * Fits a showroom car with one wheel design from the shared catalogue as it is created, and leaves
 * its wheels alone when the catalogue or the design is missing.
 */
#include "game/frontend/ShowroomCar.h"

#include <string>

#include "engine/core/Log.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_Customization.h"

namespace game {

void ShowroomCar::onCreate() {
    Vexa_ChangableWheels* catalogue = Vexa_ChangableWheels::Instance();
    if (!catalogue) return;  // its load failure was logged once
    // With four designs, 3 passes and 4 is refused; an empty catalogue refuses every index.
    if (wheelDesign < 0 || static_cast<std::size_t>(wheelDesign) >= catalogue->wheels.size()) {
        engine::Log::error(name() + ": wheel design " + std::to_string(wheelDesign) +
                           " is not in the wheel catalogue");
        return;
    }
    Vexa_Customization::ChangeWheels(
        getComponent<Vexa_CarControllerV3>(),
        catalogue->wheels[static_cast<std::size_t>(wheelDesign)].wheel);
}

}  // namespace game
