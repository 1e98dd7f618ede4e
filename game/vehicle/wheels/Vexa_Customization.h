#pragma once
// Operations that change how a car looks without touching its physics. A wheel swap replaces
// what is shown at each wheel by a fresh instance of a wheel design; the wheel colliders, their
// radius and everything they do stay as they are.
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace game {

class Vexa_CarControllerV3;

class Vexa_Customization {
public:
    Vexa_Customization() = delete;

    // For every wheel of the car (extra rear wheels included) that has a visual model: hides
    // the model's own renderer and every child it holds (the authored wheel and earlier swaps,
    // which are kept, inactive), then adds an instance of `wheel` at the model's pose as its
    // child, mirrored on the car's right side. Wakes the car so its wheels move it at once.
    static void ChangeWheels(const engine::Ref<Vexa_CarControllerV3>& vehicle,
                             const engine::Template& wheel);
    // False, with the error line "Vehicle is missing!", when there is no car or it is gone.
    static bool CheckVehicle(const engine::Ref<Vexa_CarControllerV3>& vehicle);
    // Clears the car's sleeping flag so its wheels update on the next physics step.
    static void OverrideVexa(const engine::Ref<Vexa_CarControllerV3>& vehicle);
};

}  // namespace game
