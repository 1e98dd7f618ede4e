#pragma once
// A wheel's suspension spring and damper.
namespace engine {

struct WheelSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N·s/m
    float targetPosition = 0.5f;  // rest point: 0 fully extended, 1 fully compressed

    bool operator==(const WheelSpring&) const = default;
};

}  // namespace engine
