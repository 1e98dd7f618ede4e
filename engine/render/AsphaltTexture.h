#pragma once
// The grain of asphalt, made in code: a square single-channel image of value noise over a few
// octaves (the stones and their gaps) with sparse light flecks, 0..255 around a middle grey.
// It wraps at its edges, so tiled over a road it shows no seams.
#include <cstdint>
#include <vector>

namespace engine {

class AsphaltTexture {
public:
    // `size` pixels a side, a power of two from 8 up.
    static std::vector<std::uint8_t> generate(int size, std::uint32_t seed = 7);
};

}  // namespace engine
