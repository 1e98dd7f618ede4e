/*
 * Copies the five driver inputs out of a car and back into it, and compares two sets of them by
 * their bits.
 */
#include "game/vehicle/replay/DriverInputs.h"

#include <bit>
#include <cstdint>

#include "game/vehicle/car/Vexa_CarControllerV3.h"

namespace game {

DriverInputs DriverInputs::of(const Vexa_CarControllerV3& car) {
    return {car.gasInput, car.brakeInput, car.steerInput, car.handbrakeInput, car.boostInput};
}

bool DriverInputs::operator==(const DriverInputs& other) const {
    // Compared as bits, a NaN equals itself, while 0 (all bits clear) and −0 (sign bit set)
    // differ, which a float == would decide the other way round.
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    return bits(gas) == bits(other.gas) && bits(brake) == bits(other.brake) &&
           bits(steer) == bits(other.steer) && bits(handbrake) == bits(other.handbrake) &&
           bits(boost) == bits(other.boost);
}

void DriverInputs::applyTo(Vexa_CarControllerV3& car) const {
    car.gasInput = gas;
    car.brakeInput = brake;
    car.steerInput = steer;
    car.handbrakeInput = handbrake;
    car.boostInput = boost;
}

}  // namespace game
