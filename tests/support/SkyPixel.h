#pragma once
// Whether a screenshot's pixel shows sky: a colour on the renderer's gradient from the haze at
// the horizon up to the zenith's blue.
#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlRenderer.h"

namespace test {

inline bool skyPixel(int r, int g, int b) {
    const auto within = [](int value, float a, float c) {
        return value >= std::min(a, c) * 255 - 4 && value <= std::max(a, c) * 255 + 4;
    };
    const engine::Color low = engine::GlRenderer::horizonColor,
                        high = engine::GlRenderer::zenithColor;
    if (!within(r, low.r, high.r) || !within(g, low.g, high.g) || !within(b, low.b, high.b))
        return false;
    // On the line between the two, not merely inside their box: blue rises as red falls.
    const float t = (static_cast<float>(b) / 255 - low.b) / (high.b - low.b);
    return std::abs(static_cast<float>(r) / 255 - (low.r + (high.r - low.r) * t)) < 0.12f;
}

}  // namespace test
