/*
 * Holds two framebuffers of the same size: one with colour and depth, multisampled on request,
 * that the scene is drawn into, and a plain one with colour alone. The order in a frame is bind,
 * draw, present. present copies the first into the second, which settles each pixel's samples into
 * one colour, then stretches the result over the window and leaves the window bound.
 */
#include "engine/render/gl/RenderTarget.h"

#include <algorithm>

namespace engine {

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    // The five objects are made together, so this one name stands for them all; a target never
    // bound has nothing to free.
    if (!drawFramebuffer_) return;
    glDeleteFramebuffers(1, &drawFramebuffer_);
    glDeleteFramebuffers(1, &resolveFramebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &resolveColour_);
    drawFramebuffer_ = resolveFramebuffer_ = colour_ = depth_ = resolveColour_ = 0;
}

void RenderTarget::bind(int width, int height, int samples) {
    if (width != width_ || height != height_ || samples != samples_) {
        // Runs before new names are generated, which would otherwise overwrite the old ones and
        // leak their buffers.
        release();
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(samples, static_cast<int>(maxSamples));
        glGenFramebuffers(1, &drawFramebuffer_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth takes the same sample count as colour, as a framebuffer whose attachments differ
        // in samples is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // A multisampled picture cannot be stretched in one blit: it resolves here first.
        glGenFramebuffers(1, &resolveFramebuffer_);
        glGenRenderbuffers(1, &resolveColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveColour_);
        width_ = width;
        height_ = height;
        samples_ = samples;
    }
    // Done on every call, because present leaves the window's framebuffer and viewport in force.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glViewport(0, 0, width, height);
}

void RenderTarget::present(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    // Resolving samples needs source and destination of equal size, so the scaling waits for the
    // second blit, where linear filtering smooths it.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    // Sets the read and draw targets together, so later drawing lands on the window at its full
    // size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
}

}  // namespace engine
