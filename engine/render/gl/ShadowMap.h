#pragma once
// The sun's shadow of the cars: their surfaces drawn from the light into a depth texture around
// where the camera looks, which the lit shader then compares against (softened over a few
// taps). Only what rides on a moving body casts: the track is static and flat enough that its
// own shadows would cost a full pass for little. A level whose map size is 0 draws the cheap
// blob under each car instead.
#include <epoxy/gl.h>

#include "engine/core/Vector3.h"
#include "engine/render/gl/Matrix4.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {

struct UploadedMesh;

class ShadowMap {
public:
    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Starts drawing casters into a map of `size` texels a side covering `radius` metres around
    // `focus`, lit along `lightDirection`. The caller's framebuffer and viewport are kept and
    // put back by end().
    void begin(int size, Vector3 focus, float radius, Vector3 lightDirection);
    void drawCaster(const UploadedMesh& mesh, const Matrix4& model);
    void end();

    // World to the map's clip space, for the lit shader.
    const Matrix4& lightViewProjection() const { return lightViewProjection_; }
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

private:
    void allocate(int size);

    ShaderProgram depth_;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
    Matrix4 lightViewProjection_;
    GLint savedFramebuffer_ = 0;
    GLint savedViewport_[4] = {0, 0, 0, 0};
};

}  // namespace engine
