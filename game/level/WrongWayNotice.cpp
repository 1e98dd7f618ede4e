/*
 * Copies the static flag to the notice, calling setActive only when the two differ.
 */
#include "game/level/WrongWayNotice.h"

#include "game/level/GameManager.h"

namespace game {

void WrongWayNotice::onLateUpdate() {
    if (notice->activeSelf() != GameManager::carWrongWay)
        notice->setActive(GameManager::carWrongWay);
}

}  // namespace game
