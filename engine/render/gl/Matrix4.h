#pragma once
// Column-major 4×4 matrix in the layout OpenGL takes.
#include <array>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
                r.at(i, j) = s;
            }
        return r;
    }

    // Columns are the images of the unit axes and the origin.
    static Matrix4 fromAxes(Vector3 x, Vector3 y, Vector3 z, Vector3 origin) {
        Matrix4 r;
        const Vector3 cols[4] = {x, y, z, origin};
        for (int c = 0; c < 4; ++c) {
            r.at(0, c) = cols[c].x;
            r.at(1, c) = cols[c].y;
            r.at(2, c) = cols[c].z;
        }
        return r;
    }

    // World to view for a camera at `position` with `rotation`. Our axes are left-handed with
    // z forward; GL looks down -z, so the view flips z here and nowhere else.
    static Matrix4 view(Vector3 position, Quaternion rotation) {
        const Quaternion inverse = rotation.inverse();
        const Vector3 x = inverse * Vector3(1, 0, 0);
        const Vector3 y = inverse * Vector3(0, 1, 0);
        const Vector3 z = inverse * Vector3(0, 0, 1);
        const Vector3 t = inverse * (position * -1.0f);
        Matrix4 r = fromAxes(x, y, z, t);
        for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
        return r;
    }

    static Matrix4 perspective(float fovYRadians, float aspect, float nearPlane, float farPlane);
    static Matrix4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
};

}  // namespace engine
