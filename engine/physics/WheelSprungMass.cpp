#include "engine/physics/WheelSprungMass.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Solves the symmetric 3×3 system a x = b by Cramer's rule; false when it is singular.
bool solve3(const float a[3][3], const float b[3], float x[3]) {
    auto det = [](const float m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const float d = det(a);
    if (!(std::fabs(d) > 1e-6f * std::fabs(a[0][0] * a[1][1] * a[2][2]))) return false;
    for (int column = 0; column < 3; ++column) {
        float m[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m[i][j] = j == column ? b[i] : a[i][j];
        }
        x[column] = det(m) / d;
    }
    return true;
}

}  // namespace

std::vector<float> WheelSprungMass::shares(const std::vector<Vector2>& offsets, float mass) {
    const std::size_t n = offsets.size();
    if (n == 0) return {};
    const float equal = mass / static_cast<float>(n);
    std::vector<float> out(n, equal);
    if (n == 1) return out;

    // Constraints C s = (mass, 0, 0): rows 1, x_i, z_i. The smallest change from the equal
    // spread is s = equal + Cᵀ λ with (C Cᵀ) λ = (mass, 0, 0) − C equal. Wheels on one line
    // cannot balance sideways; a small ridge then gives the nearest spread.
    float sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
    for (const Vector2& o : offsets) {
        sx += o.x;
        sz += o.y;
        sxx += o.x * o.x;
        sxz += o.x * o.y;
        szz += o.y * o.y;
    }
    const float count = static_cast<float>(n);
    const float b[3] = {0.0f, -equal * sx, -equal * sz};
    float lambda[3];
    bool solved = false;
    for (float ridge : {0.0f, 1e-4f * (count + sxx + szz)}) {
        const float a[3][3] = {
            {count + ridge, sx, sz}, {sx, sxx + ridge, sxz}, {sz, sxz, szz + ridge}};
        if ((solved = solve3(a, b, lambda))) break;
    }
    if (!solved) return out;

    float total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] =
            std::max(0.0f, equal + lambda[0] + lambda[1] * offsets[i].x + lambda[2] * offsets[i].y);
        total += out[i];
    }
    if (!(total > 0.0f)) return std::vector<float>(n, equal);
    for (float& s : out) s *= mass / total;
    return out;
}

}  // namespace engine
