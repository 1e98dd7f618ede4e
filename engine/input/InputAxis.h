#pragma once
// A key-driven axis such as "Horizontal": ramps towards the held direction, falls back to 0
// when released, and with `snap` drops to 0 first when the direction reverses.
#include <set>
#include <string>
#include <vector>

namespace engine {

struct InputAxis {
    std::string name;
    std::vector<int> positiveKeys;
    std::vector<int> negativeKeys;
    float sensitivity = 3;  // units/s towards a held direction
    float gravity = 3;      // units/s back to 0 when nothing is held
    bool snap = true;
    float value = 0;  // −1..1

    // −1, 0 or 1 from the held keys; both directions held cancel out.
    float target(const std::set<int>& heldKeys) const;
    // Moves `value` towards `target` over `seconds`.
    void advance(float target, float seconds);
};

}  // namespace engine
