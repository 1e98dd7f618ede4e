/*
 * Turns held keys into a ramped axis value: target picks the direction and advance moves towards
 * it in proportion to the elapsed seconds.
 */
#include "engine/input/InputAxis.h"

#include <algorithm>

#include "engine/core/MathUtil.h"

namespace engine {
namespace {

bool anyHeld(const std::vector<int>& keys, const std::set<int>& held) {
    return std::any_of(keys.begin(), keys.end(), [&](int k) { return held.count(k) > 0; });
}

}  // namespace

float InputAxis::target(const std::set<int>& heldKeys) const {
    float t = 0;
    if (anyHeld(positiveKeys, heldKeys)) t += 1;
    if (anyHeld(negativeKeys, heldKeys)) t -= 1;
    return t;
}

void InputAxis::advance(float towards, float seconds) {
    if (towards == 0.0f) {
        value = math::moveTowards(value, 0.0f, gravity * seconds);
        return;
    }
    // With a value of 0.6 and a target of −1, the ramp restarts from 0 instead of working down
    // from 0.6.
    if (snap && value * towards < 0.0f) value = 0.0f;
    value = math::clamp(math::moveTowards(value, towards, sensitivity * seconds), -1.0f, 1.0f);
}

}  // namespace engine
