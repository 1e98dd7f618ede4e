#pragma once
// Fits a wheel design of the catalogue to an assembled car, as the level's car chooser does;
// for scenes without a chooser (the drift pad).
#include "scenes/CarAssembler.h"

namespace scenes {

// Logs and changes nothing when the catalogue cannot be loaded or has no such design.
void fitCatalogueWheel(const AssembledCar& car, int design = 0);

}  // namespace scenes
