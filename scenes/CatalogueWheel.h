#pragma once
// Fits a wheel design of the catalogue to an assembled car, as the level's car chooser does;
// for scenes without a chooser (the drift pad).
#include "scenes/CarAssembler.h"

namespace scenes {

// Throws the catalogue's ContentError when it cannot be loaded; logs and changes nothing when
// it has no such design.
void fitCatalogueWheel(const AssembledCar& car, int design = 0);
// The same when the car starts, for a car built inside a scene load: its wheels get their
// models only when it comes to life, so fitting them at once would find none.
void fitCatalogueWheelWhenStarted(const AssembledCar& car, int design = 0);

}  // namespace scenes
