/*
 * Fills in the two projection matrices, which take view space looking down -z to GL's clip range,
 * near plane to -1 and far to +1.
 */
#include "engine/render/gl/Matrix4.h"

#include <cmath>

namespace engine {

Matrix4 Matrix4::perspective(float fovYRadians, float aspect, float nearPlane, float farPlane) {
    Matrix4 r;
    const float f = 1.0f / std::tan(fovYRadians * 0.5f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    // Copies -z, the distance ahead, into w, so the divide by w shrinks far things.
    r.at(3, 2) = -1;
    r.at(3, 3) = 0;
    return r;
}

Matrix4 Matrix4::orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
    Matrix4 r;
    r.at(0, 0) = 1.0f / (halfHeight * aspect);
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = -2.0f / (farPlane - nearPlane);
    r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

}  // namespace engine
