/*
 * Leaves one car of the list active at creation and later fits wheels to the active player
 * vehicle. onCreate sets the statics that other level code reads, and chosenIndex works out the
 * same choice again for callers. WheelChange sends its designs through fitWheel, which checks them
 * against the catalogue. An override stands in for the stored value without being written to the
 * store.
 */
#include "game/level/ChoosePlayerCar.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/StoredIndex.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_Customization.h"

namespace game {

engine::Ref<ChoosePlayerCar> ChoosePlayerCar::Instance;
int ChoosePlayerCar::CurrentCar = 0;

void ChoosePlayerCar::onCreate() {
    Instance = this;
    // Every car goes off first, so one that the scene left active does not stay beside the chosen
    // one.
    for (const engine::Ref<engine::SceneObject>& car : Cars) car->setActive(false);
    CurrentCar =
        carOverride ? *carOverride : engine::ProgressStore::current().getInt(keys::CurrentCar);

    if (Cars.empty()) {
        engine::Log::warning(name() + ": no cars to choose from; none is activated");
        return;
    }
    // An index outside the list (a negative one, or one past a list that shrank) wraps into it
    // with one warning, as in the garage, so both show the same car (chosenIndex()).
    const int chosen =
        StoredIndex(keys::CurrentCar, name()).wrap(CurrentCar, static_cast<int>(Cars.size()));
    Cars[static_cast<std::size_t>(chosen)]->setActive(true);
}

int ChoosePlayerCar::chosenIndex() const {
    // Callers must test for −1 before indexing Cars; wrapping needs at least one car.
    if (Cars.empty()) return -1;
    // With five cars, a stored 7 gives 2.
    return engine::math::wrapIndex(CurrentCar, static_cast<int>(Cars.size()));
}

void ChoosePlayerCar::WheelChange() {
    // currentwheel starts at 0, so the first call fits design 0 before the stored choice is read.
    fitWheel(currentwheel);
    currentwheel =
        wheelOverride ? *wheelOverride : engine::ProgressStore::current().getInt(keys::Wheel);
    if (currentwheel >= firstWheelChoice && currentwheel <= lastWheelChoice) fitWheel(currentwheel);
}

void ChoosePlayerCar::fitWheel(int design) {
    Vexa_ChangableWheels* catalogue = Vexa_ChangableWheels::Instance();
    if (!catalogue) return;  // the catalogue said why it did not load
    const int held = static_cast<int>(catalogue->wheels.size());
    // The wheel choices are fixed at 0 to 4 whatever the catalogue's size, so the index is checked
    // here before use.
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
