/*
 * Turns trigger entries into lap events. The count rises before it is compared, so with TotalLaps
 * at 1 the first tagged entry already completes the race.
 */
#include "game/level/LapsComplete.h"

#include "engine/physics/Collider.h"

namespace game {

void LapsComplete::onStart() {
    // Shows "0 / N" before any pass.
    UpdateLaps();
}

void LapsComplete::onTriggerEntry(engine::Collider& other) {
    if (!other.sceneObject().compareTag(playerTag)) return;
    ++CurrentLap;
    if (CurrentLap >= TotalLaps) {
        OnLapsCompletion.fire();
        return;
    }
    OnOneLapComplete.fire();
    UpdateLaps();
}

void LapsComplete::UpdateLaps() {
    LapsText->text = lapLabel();
}

std::string LapsComplete::lapLabel() const {
    return std::to_string(CurrentLap) + " / " + std::to_string(TotalLaps);
}

}  // namespace game
