#include "scenes/CatalogueWheel.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_Customization.h"

namespace scenes {
namespace {

// Fits the wheels in its start, which comes after the car's and its wheels' (it is added after
// them), and then rests.
class CatalogueWheelFitter : public engine::Behaviour {
public:
    AssembledCar car;
    int design = 0;
    void onStart() override {
        fitCatalogueWheel(car, design);
        setEnabled(false);
    }
};

}  // namespace

void fitCatalogueWheel(const AssembledCar& car, int design) {
    // A bad catalogue refuses the scene that fits its wheels (its ContentError).
    game::Vexa_ChangableWheels* catalogue = &game::Vexa_ChangableWheels::requireInstance();
    if (design < 0 || static_cast<std::size_t>(design) >= catalogue->wheels.size()) {
        engine::Log::error("wheel design " + std::to_string(design) +
                           " is not in the wheel catalogue");
        return;
    }
    game::Vexa_Customization::ChangeWheels(
        car.controller, catalogue->wheels[static_cast<std::size_t>(design)].wheel);
}

void fitCatalogueWheelWhenStarted(const AssembledCar& car, int design) {
    // A bad catalogue refuses the scene now, not on its first frame.
    game::Vexa_ChangableWheels::requireInstance();
    auto& fitter = car.root->addComponent<CatalogueWheelFitter>();
    fitter.car = car;
    fitter.design = design;
}

}  // namespace scenes
