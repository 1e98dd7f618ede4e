/*
 * Builds a greyscale grain by hashing integer lattice points and blending between them. For each
 * pixel, generate() sums three valueNoise() layers of rising frequency, sometimes adds a fleck
 * drawn straight from hash(), and rounds the sum to a byte. Each layer takes its own seed offset
 * so the layers don't line up. Nothing is kept between calls, so the same size and seed give the
 * same image.
 */
#include "engine/render/AsphaltTexture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

float lattice(int x, int y, int period, std::uint32_t seed) {
    // The second remainder brings negatives into range: with period 4, -1 becomes 3, and 4 becomes
    // 0, the point at the opposite edge.
    const auto wrap = [period](int v) {
        return static_cast<std::uint32_t>((v % period + period) % period);
    };
    return static_cast<float>(hash(wrap(x), wrap(y), seed) & 0xffffu) / 65535.0f;
}

// Smoothly interpolated lattice noise with `period` cells across the image, 0..1.
float valueNoise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Smoothstep weights have zero slope at both ends, so no crease shows where cells meet: 0.25
    // becomes 0.15625.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
    const float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

}  // namespace

std::vector<std::uint8_t> AsphaltTexture::generate(int size, std::uint32_t seed) {
    // A power of two shares no bits with its predecessor: 16 & 15 is 0, but 12 & 11 is 8. Below 8,
    // size / 8 would be a zero period, and lattice() would divide by it.
    if (size < 8 || (size & (size - 1)) != 0)
        throw std::invalid_argument("asphalt texture size " + std::to_string(size) +
                                    " is not a power of two from 8 up");
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) *
                                     static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Broad patches, stones, then grit; each octave's cells divide the image evenly.
            float value = 0.25f * valueNoise(u, v, 4, seed) +
                          0.4f * valueNoise(u, v, size / 8, seed + 1) +
                          0.35f * valueNoise(u, v, size / 2, seed + 2);
            // Now and then a pale chip of stone.
            if ((hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + 3) &
                 63u) == 0)
                value += 0.25f;
            // The weights sum to 1, so a fleck can lift the value to 1.25; unclamped, that would
            // not fit a byte.
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return pixels;
}

}  // namespace engine
