#include "game/level/ChoosePlayerCar.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_Customization.h"

namespace game {

engine::Ref<ChoosePlayerCar> ChoosePlayerCar::Instance;
int ChoosePlayerCar::CurrentCar = 0;

void ChoosePlayerCar::onCreate() {
    Instance = this;
    for (const engine::Ref<engine::SceneObject>& car : Cars) car->setActive(false);
    CurrentCar = engine::ProgressStore::current().getInt(keys::CurrentCar);

    const int chosen = chosenIndex();
    if (chosen < 0) {
        engine::Log::warning(name() + ": no cars to choose from; none is activated");
        return;
    }
    // The index wraps into the list; a negative one (never written by the garage) wraps the
    // same way instead of indexing before the list.
    const int count = static_cast<int>(Cars.size());
    if (CurrentCar < 0) {
        engine::Log::warning(name() + ": stored \"" + std::string(keys::CurrentCar) + "\" " +
                             std::to_string(CurrentCar) + " is negative; activating car " +
                             std::to_string(chosen) + " of " + std::to_string(count));
    }
    Cars[static_cast<std::size_t>(chosen)]->setActive(true);
}

int ChoosePlayerCar::chosenIndex() const {
    if (Cars.empty()) return -1;
    return engine::math::wrapIndex(CurrentCar, static_cast<int>(Cars.size()));
}

void ChoosePlayerCar::WheelChange() {
    fitWheel(currentwheel);
    currentwheel = engine::ProgressStore::current().getInt(keys::Wheel);
    if (currentwheel >= firstWheelChoice && currentwheel <= lastWheelChoice) fitWheel(currentwheel);
}

void ChoosePlayerCar::fitWheel(int design) {
    Vexa_ChangableWheels* catalogue = Vexa_ChangableWheels::Instance();
    if (!catalogue) return;  // the catalogue said why it did not load
    const int held = static_cast<int>(catalogue->wheels.size());
    if (design < 0 || design >= held) {
        engine::Log::warning(name() + ": wheel design " + std::to_string(design) +
                             " is not in the wheel catalogue (it holds " + std::to_string(held) +
                             "); the fitted wheels stay");
        return;
    }
    Vexa_Customization::ChangeWheels(Vexa_SceneManager::Instance()->activePlayerVehicle,
                                     catalogue->wheels[static_cast<std::size_t>(design)].wheel);
}

}  // namespace game
