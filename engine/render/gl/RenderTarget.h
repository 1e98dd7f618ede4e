#pragma once
// An offscreen colour and depth buffer the scene is drawn into when the quality level asks
// for fewer pixels than the window has or for anti-aliasing; it is then scaled onto the
// window.
#include <epoxy/gl.h>

namespace engine {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers `width` × `height` with `samples` per pixel (0: one) and binds them.
    void bind(int width, int height, int samples);
    // Resolves the samples and stretches the picture over the window's framebuffer.
    void present(int windowWidth, int windowHeight);

private:
    void release();

    GLuint drawFramebuffer_ = 0, colour_ = 0, depth_ = 0;
    GLuint resolveFramebuffer_ = 0, resolveColour_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
};

}  // namespace engine
