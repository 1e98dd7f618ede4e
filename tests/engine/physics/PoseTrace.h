#pragma once
// A hash of a run's poses (FNV-1a over the bits of every float), for determinism checks:
// the same inputs in a fresh world must give the same hash to the bit.
#include <cstdint>
#include <cstring>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace physics_test {

class PoseTrace {
public:
    void add(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash_ ^= (bits >> (8 * i)) & 0xFFu;
            hash_ *= 1099511628211ull;
        }
    }
    void add(engine::Vector3 p) {
        for (float v : {p.x, p.y, p.z}) add(v);
    }
    void add(engine::Quaternion q) {
        for (float v : {q.x, q.y, q.z, q.w}) add(v);
    }
    std::uint64_t hash() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace physics_test
