#include "game/level/PlayerCarReady.h"

#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {

void PlayerCarReady::onLateUpdate() {
    if (fired) return;
    if (!Vexa_SceneManager::Instance()->activePlayerVehicle) return;
    // Set first: a failing bound call ends the firing, and the event must not fire again.
    fired = true;
    setEnabled(false);
    OnPlayerCarReady.fire();
}

}  // namespace game
