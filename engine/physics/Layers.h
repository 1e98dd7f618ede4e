#pragma once
// 32 layers; a layer mask has bit n set for layer n. Which layers collide is a table of the world.
#include <cstdint>

namespace engine {

using LayerMask = std::uint32_t;

namespace layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr LayerMask all = 0xFFFFFFFFu;
// Queries by default see every layer but IgnoreRaycast.
inline constexpr LayerMask defaultQuery = all & ~(1u << IgnoreRaycast);
constexpr LayerMask maskOf(int layer) { return 1u << static_cast<unsigned>(layer); }
}  // namespace layers

}  // namespace engine
