/*
 * Polls the registered player car after the updates; a missing car and a speed that is not finite
 * both show as "0".
 */
#include "game/level/SpeedDisplay.h"

#include <cmath>
#include <string>

#include "engine/ui/TextLabel.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {

void SpeedDisplay::onCreate() {
    if (!label) label = getComponent<engine::TextLabel>();
}

void SpeedDisplay::onLateUpdate() {
    const Vexa_CarControllerV3* car = Vexa_SceneManager::Instance()->activePlayerVehicle.tryGet();
    // Reversing shows as a positive figure: -12.6 reads "13".
    const float kmh = car ? std::abs(car->speed) : 0.0f;
    label->text = std::to_string(std::lround(std::isfinite(kmh) ? kmh : 0.0f));
}

}  // namespace game
