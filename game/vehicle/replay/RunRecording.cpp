/*
 * Turns the length of a physics step into a checkpoint interval: 0.02 gives 50.
 */
#include "game/vehicle/replay/RunRecording.h"

#include <algorithm>
#include <cmath>

namespace game {

std::uint32_t RunRecording::checkpointsEvery(double fixedStep) {
    // For steps longer than 2 s the rounding gives 0, which checkpointDue could not divide by.
    return static_cast<std::uint32_t>(std::max(1.0, std::round(1.0 / fixedStep)));
}

}  // namespace game
