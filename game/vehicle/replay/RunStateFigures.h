#pragma once
// A car's state as named figures, each rounded to 1e-4 of its unit, and their hash: the body's
// pose and velocities, then each wheel's pose and spin. Exact replays check it every second and
// the pinned drift test against a known-good value.
//
// The rounding keeps last-bit noise of the output arithmetic (a quaternion's sign, −0 against 0,
// how a float widens) out of the hash; a replay of the same build repeats the figures exactly
// anyway, so the hash only has to change when the run does.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace game {

class Vexa_CarControllerV3;

class RunStateFigures {
public:
    // body.position, body.rotation, body.velocity, body.angularVelocity, then for frontLeft,
    // frontRight, rearLeft and rearRight: position, rotation (world pose of the wheel) and rpm.
    static RunStateFigures ofCar(const Vexa_CarControllerV3& car);

    void add(const std::string& name, double value);
    void add(const std::string& name, engine::Vector3 v);
    // q and −q are the same turn: the one with w ≥ 0 is kept.
    void add(const std::string& name, engine::Quaternion q);

    static std::int64_t quantised(double value);
    // FNV-1a over the rounded figures, eight bytes each, in order.
    std::uint64_t hash() const;
    // One line per figure: its name and rounded value.
    std::string table() const;

    const std::vector<std::pair<std::string, double>>& figures() const { return figures_; }

private:
    std::vector<std::pair<std::string, double>> figures_;
};

}  // namespace game
