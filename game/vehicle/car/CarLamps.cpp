/*
 * Turns the car's effective brake input and gear direction into the colour and emission of the two
 * shared lamp materials, unlit at creation and refreshed on each late update.
 */
#include "game/vehicle/car/CarLamps.h"

#include "engine/render/Material.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"

namespace game {

namespace {

void light(engine::Material* lamp, bool on, engine::Color off, engine::Color lit) {
    if (!lamp) return;
    lamp->setColor(on ? lit : off);
    lamp->emission = on ? 1.0f : 0.0f;
}

}  // namespace

void CarLamps::onCreate() {
    if (!car) car = getComponent<Vexa_CarControllerV3>();
    light(brakeLamps.get(), false, brakeOff, brakeOn);
    light(reverseLamps.get(), false, reverseOff, reverseOn);
}

void CarLamps::onLateUpdate() {
    Vexa_CarControllerV3* controller = car.tryGet();
    if (!controller) return;
    // The threshold itself lights the lamps: at 0.1, an input of 0.05 leaves them dull.
    braking_ = controller->_brakeInput() >= brakeThreshold;
    // Neutral, direction 0, leaves the reversing lamps off.
    reversing_ = controller->direction == -1;
    light(brakeLamps.get(), braking_, brakeOff, brakeOn);
    light(reverseLamps.get(), reversing_, reverseOff, reverseOn);
}

}  // namespace game
