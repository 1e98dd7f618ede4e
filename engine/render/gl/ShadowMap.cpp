#include "engine/render/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/render/gl/MeshUpload.h"

namespace engine {

ShadowMap::ShadowMap() : depth_(shaders::shadowDepth) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &texture_);
    // A texel until a level asks for the map, so the shader's sampler always has a depth texture.
    allocate(1);
}

ShadowMap::~ShadowMap() {
    glDeleteTextures(1, &texture_);
    glDeleteFramebuffers(1, &framebuffer_);
}

void ShadowMap::allocate(int size) {
    size_ = size;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering with the comparison on gives each tap a 2 × 2 soft edge for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint saved = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // Depth only: ES has glDrawBuffers, not glDrawBuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved));
}

void ShadowMap::begin(int size, Vector3 focus, float radius, Vector3 lightDirection) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    if (size != size_) allocate(std::max(1, size));
    const Vector3 along = lightDirection.normalized();
    // Square texels on the ground move with whole texels, so the shadow's edge does not crawl.
    const float texel = 2 * radius / static_cast<float>(size_);
    const Quaternion turn = Quaternion::lookRotation(
        along, std::abs(along.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0));
    Vector3 centre = turn.inverse() * focus;
    centre.x = std::round(centre.x / texel) * texel;
    centre.y = std::round(centre.y / texel) * texel;
    const Vector3 eye = turn * centre - along * (radius * 2);
    lightViewProjection_ =
        Matrix4::orthographic(radius, 1, 0.1f, radius * 4) * Matrix4::view(eye, turn);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin parts (spoilers, lamps) cast from either side
    // Pushed away from the light, so a surface does not shadow itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2, 4);
    glUseProgram(depth_.id());
    glUniformMatrix4fv(depth_.uniform("viewProjection"), 1, GL_FALSE,
                       lightViewProjection_.m.data());
}

void ShadowMap::drawCaster(const UploadedMesh& mesh, const Matrix4& model) {
    glUniformMatrix4fv(depth_.uniform("model"), 1, GL_FALSE, model.m.data());
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void ShadowMap::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer_));
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
}

}  // namespace engine
