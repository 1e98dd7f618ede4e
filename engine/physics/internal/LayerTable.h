/*
 * Stores one 32-bit row per layer, in which bit b of row a says whether a and b collide. The
 * public set writes both rows, so collide needs to read only one.
 */
#pragma once
// Which of the 32 layers collide with which; symmetric, everything collides by default.
#include <array>
#include <cstdint>

namespace engine::physics_internal {

class LayerTable {
public:
    LayerTable() { rows_.fill(0xFFFFFFFFu); }
    bool collide(int a, int b) const {
        // A layer out of range collides with nothing, and is ruled out before the index and shift
        // use it.
        return valid(a) && valid(b) && (rows_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
    }
    void set(int a, int b, bool collide) {
        if (!valid(a) || !valid(b)) return;
        set(static_cast<std::size_t>(a), b, collide);
        set(static_cast<std::size_t>(b), a, collide);
    }
    static bool valid(int layer) { return layer >= 0 && layer < 32; }

private:
    void set(std::size_t row, int bit, bool on) {
        const std::uint32_t mask = 1u << static_cast<unsigned>(bit);
        // Switching off bit 3 turns 0xFFFFFFFF into 0xFFFFFFF7.
        rows_[row] = on ? (rows_[row] | mask) : (rows_[row] & ~mask);
    }
    std::array<std::uint32_t, 32> rows_;
};

}  // namespace engine::physics_internal
