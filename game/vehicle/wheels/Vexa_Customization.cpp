/*
 * Swaps the wheels a car shows and wakes it, keeping no state of its own. ChangeWheels checks the
 * car, refuses an unbound design, refits each wheel model in turn and ends in OverrideVexa, which
 * checks the car again because it can also be called alone. A refused call logs and returns with
 * the models and the sleeping flag untouched.
 */
#include "game/vehicle/wheels/Vexa_Customization.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

bool Vexa_Customization::CheckVehicle(const engine::Ref<Vexa_CarControllerV3>& vehicle) {
    if (vehicle) return true;
    engine::Log::error("Vehicle is missing!");
    return false;
}

void Vexa_Customization::OverrideVexa(const engine::Ref<Vexa_CarControllerV3>& vehicle) {
    if (!CheckVehicle(vehicle)) return;
    vehicle->isSleeping = false;
}

void Vexa_Customization::ChangeWheels(const engine::Ref<Vexa_CarControllerV3>& vehicle,
                                      const engine::Template& wheel) {
    if (!CheckVehicle(vehicle)) return;
    // Checked before any wheel is hidden, so an unbound design leaves the car as it was.
    if (!wheel) {
        engine::Log::error("wheel design \"" + wheel.name + "\" has no template; wheels of " +
                           vehicle->name() + " unchanged");
        return;
    }
    for (const engine::Ref<Vexa_WheelCollider>& wheelCollider : vehicle->allWheelColliders) {
        Vexa_WheelCollider* collider = wheelCollider.tryGet();
        engine::SceneObject* model = collider ? collider->wheelModel.tryGet() : nullptr;
        if (!model) continue;  // nothing to hide or attach to

        if (auto* renderer = model->getComponent<engine::MeshRenderer>())
            renderer->setEnabled(false);
        // The children are listed and switched off before the new wheel is attached under the same
        // model, so the fitted wheel stays active.
        const std::vector<engine::Transform*> children = model->transform().children();
        for (engine::Transform* child : children) child->sceneObject().setActive(false);

        engine::Transform& pivot = model->transform();
        engine::SceneObject& fitted =
            model->runtime().instantiate(wheel, pivot.position(), pivot.rotation(), &pivot);
        // The side is read from the model's local x: at x = 0.8 a scale of (1, 1, 1) becomes (-1,
        // 1, 1), while x = 0 or below keeps the design unmirrored.
        if (pivot.localPosition().x > 0) {
            const engine::Vector3 scale = fitted.transform().localScale();
            fitted.transform().setLocalScale({-scale.x, scale.y, scale.z});
        }
    }
    OverrideVexa(vehicle);
}

}  // namespace game
