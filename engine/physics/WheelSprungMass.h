#pragma once
// How a car's mass spreads over its wheels: the shares add up to the mass and balance it about
// the centre of mass (the lever rule: an axle nearer the centre of mass carries more), and
// among the spreads that do, the one closest to equal. Wheels are given by their offsets from
// the centre of mass in the car's ground plane, as Vector2(x right, z forward) in metres. Shares
// are never negative: a centre of mass outside the wheels loads the nearest ones only.
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

struct WheelSprungMass {
    static std::vector<float> shares(const std::vector<Vector2>& offsets, float mass);
};

}  // namespace engine
