/*
 * Switches between neutral, play and record, and sets the car's externalController flag to match
 * playback. The car is picked up in the physics step, so Play and Stop do nothing until a step has
 * found one.
 */
#include "game/vehicle/Vexa_Recorder.h"

#include "game/vehicle/Vexa_CarControllerV3.h"
#include "game/vehicle/Vexa_SceneManager.h"

namespace game {

void Vexa_Recorder::Record() {
    mode = mode == Mode::Record ? Mode::Neutral : Mode::Record;
}

void Vexa_Recorder::Play() {
    if (!carController) return;
    if (mode == Mode::Play) {
        mode = Mode::Neutral;
        carController->externalController = false;
        return;
    }
    mode = Mode::Play;
    carController->externalController = true;
}

void Vexa_Recorder::Stop() {
    if (!carController) return;
    mode = Mode::Neutral;
    carController->externalController = false;
}

void Vexa_Recorder::onPhysicsStep() {
    carController = Vexa_SceneManager::Instance()->activePlayerVehicle;
    if (!carController) return;
    // Raised again each step, so a car that becomes active during playback is taken over too.
    if (mode == Mode::Play) carController->externalController = true;
}

}  // namespace game
