/*
 * Owns an offscreen framebuffer with a colour texture and a depth buffer, and draws that texture
 * to the window through the edge shader. A frame binds it, draws the scene, then presents;
 * presenting relies on the size and texture left by the last bind. The GL objects are rebuilt when
 * the size changes and otherwise reused. A GL context must be current throughout, including at
 * destruction.
 */
#include "engine/render/gl/EdgeFilter.h"

namespace engine {

EdgeFilter::EdgeFilter() : program_(shaders::edgeFilter) {}

EdgeFilter::~EdgeFilter() {
    release();
}

void EdgeFilter::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed so that a second release, such as the destructor's after a resize, does not delete
    // names GL may have handed out again.
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

void EdgeFilter::bind(int width, int height) {
    // The stored size starts at 0 × 0, so the first bind with a real size also lands here and
    // creates the objects.
    if (width != width_ || height != height_) {
        release();
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // Linear filtering blends neighbouring texels when the picture is stretched to a larger
        // window. The texture has no mipmaps, so GL's default minifying filter would leave it
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamped so that reads just past the border repeat the edge pixels instead of wrapping to
        // the far side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width, height);
}

void EdgeFilter::present(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // The triangle must cover every pixel whatever state the scene left behind. These switches
    // stay off afterwards, so later passes have to enable what they need.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glUseProgram(program_.id());
    glUniform1i(program_.uniform("frame"), 0);
    // The size of one texel in the drawn picture, not the window: a 960 × 540 picture gives 1/960
    // and 1/540.
    glUniform2f(program_.uniform("texel"), 1.0f / static_cast<float>(width_),
                1.0f / static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    triangle_.draw();
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
