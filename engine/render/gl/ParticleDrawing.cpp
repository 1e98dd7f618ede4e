/*
 * Turns live particles into world-space quads and draws them blended. The constructor records the
 * vertex layout once; draw then refills one shared vertex list for each system in turn, uploads it
 * and issues one draw call. GL state is set when the first system with something to show turns up,
 * so a frame without particles changes none.
 */
#include "engine/render/gl/ParticleDrawing.h"

#include <cstddef>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ParticleDrawing::ParticleDrawing() : program_(shaders::particles) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, corner)));
    glBindVertexArray(0);
}

ParticleDrawing::~ParticleDrawing() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void ParticleDrawing::draw(Runtime& runtime, const Matrix4& viewProjection, Vector3 eye,
                           Vector3 right, Vector3 up, const Fog& fog) {
    bool prepared = false;
    for (ParticleSystem* system : runtime.findObjectsOfType<ParticleSystem>()) {
        if (!system->activeAndEnabled() || system->particles().empty()) continue;
        if (!prepared) {
            // Uniform calls act on the program in use, so this comes before them.
            glUseProgram(program_.id());
            glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE,
                               viewProjection.m.data());
            glUniform3f(program_.uniform("eyePosition"), eye.x, eye.y, eye.z);
            glUniform3f(program_.uniform("fogColor"), fog.color.x, fog.color.y, fog.color.z);
            glUniform2f(program_.uniform("fogRange"), fog.start, fog.end);
            glBindVertexArray(vertexArray_);
            glBindBuffer(GL_ARRAY_BUFFER, buffer_);
            glEnable(GL_DEPTH_TEST);
            // Particles are not sorted by distance. If they wrote depth, a near one drawn first
            // would cut out those behind it.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            prepared = true;
        }
        vertices_.clear();
        // Two triangles a particle, its corners spread along the camera's axes.
        static constexpr float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1},
                                                {-1, -1}, {1, 1},  {-1, 1}};
        for (const ParticleSystem::Particle& p : system->particles()) {
            const float half = p.size / 2;
            for (const auto& c : corners) {
                // With size 0.4, half is 0.2, and the corner (1, -1) lies 0.2 to the right of the
                // centre and 0.2 below it. The unscaled corner goes along as well, for the shader
                // to round the quad off.
                const Vector3 at = p.position + right * (c[0] * half) + up * (c[1] * half);
                vertices_.push_back({{at.x, at.y, at.z},
                                     {p.color.r, p.color.g, p.color.b, p.color.a},
                                     {c[0], c[1]}});
            }
        }
        const bool additive = system->blend == ParticleSystem::Blend::Additive;
        // Additive systems add their colour times alpha to the picture, so their drawing order
        // does not matter; the others cover what is behind by their alpha.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(program_.uniform("additive"), additive ? 1.0f : 0.0f);
        // Giving the buffer a new store for each system means GL need not wait for the previous
        // draw to finish reading the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    }
    if (!prepared) return;
    glBindVertexArray(0);
    // Clearing the depth buffer obeys this mask too, so leaving it off would keep the next clear
    // from working. Blending and the depth test stay on and face culling stays off, so whatever
    // draws next sets those itself.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
