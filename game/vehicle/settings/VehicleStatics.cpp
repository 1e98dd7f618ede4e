/*
 * The constructor and destructor make the same exchange, which is its own inverse, so a scope puts
 * back what it took out; nested scopes must end in reverse order.
 */
#include "game/vehicle/settings/VehicleStatics.h"

#include <utility>

#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {
namespace {

void exchange(VehicleStatics& statics) {
    std::swap(statics.car, Vexa_CarControllerV3::instance);
    std::swap(statics.registry, Vexa_SceneManager::instance);
}

}  // namespace

VehicleStatics::Swap::Swap(VehicleStatics& statics) : statics_(statics) {
    exchange(statics_);
}

VehicleStatics::Swap::~Swap() {
    exchange(statics_);
}

}  // namespace game
