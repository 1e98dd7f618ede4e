#pragma once
#include <cstdint>

namespace game {

// Only Normal scores; the other modes count nothing.
enum class DriftMode : std::int32_t { Normal = 0, Power = 1, Delay = 2, DelayPower = 3 };

}  // namespace game
