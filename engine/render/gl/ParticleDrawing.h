#pragma once
// Draws every live particle of the enabled particle systems as camera-facing quads, after the
// scene's surfaces: depth-tested against them but writing no depth, smoke blended over what is
// behind it and sparks added to it. The quads are built on the CPU each frame (a few hundred
// particles at most), so the GL side is one buffer and a draw per system.
#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/gl/Matrix4.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {

class Runtime;

class ParticleDrawing {
public:
    struct Fog {
        Vector3 color;
        float start = 0, end = 1;  // m
    };

    ParticleDrawing();
    ~ParticleDrawing();
    ParticleDrawing(const ParticleDrawing&) = delete;
    ParticleDrawing& operator=(const ParticleDrawing&) = delete;

    // `right` and `up` are the camera's unit axes in the world.
    void draw(Runtime& runtime, const Matrix4& viewProjection, Vector3 eye, Vector3 right,
              Vector3 up, const Fog& fog);

private:
    struct Vertex {
        float position[3];
        float color[4];
        float corner[2];
    };

    ShaderProgram program_;
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
