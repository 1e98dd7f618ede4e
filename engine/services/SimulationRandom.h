#pragma once
// The random choices of a simulated service, from the run's seed: the same seed and the same
// calls give the same choices on every machine.
#include <cstdint>
#include <random>

namespace engine {

class SimulationRandom {
public:
    explicit SimulationRandom(std::uint64_t seed) : engine_(seed) {}

    // True with probability p (0: never, 1: always). Draws one number either way, so a change
    // of rate does not shift the choices that follow.
    bool chance(double p) {
        const double u = static_cast<double>(engine_() >> 11) * 0x1.0p-53;  // [0, 1)
        return u < p;
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
