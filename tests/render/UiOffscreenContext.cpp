/*
 * Builds a hidden window, a GL context and a framebuffer once, then clears the frame and reads its
 * pixels back on request. The constructor works through a chain in which each step needs the one
 * before, and the first failure stores its reason and ends the setup, so callers check that reason
 * before any GL call. Clearing leaves the framebuffer bound for the drawing that follows, and both
 * ways of reading bind it again first.
 */
#include "UiOffscreenContext.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/render/PngWriter.h"
#include "tests/support/VirtualDisplay.h"

// The GL driver and the desktop bus keep allocations to the end of the process, which the
// leak checker would blame on these tests; sanitized builds keep their other checks. Read by
// the address sanitizer's runtime when it is linked in, unused otherwise.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace testsupport {

UiOffscreenContext::UiOffscreenContext(int width, int height) : width_(width), height_(height) {
    unavailable_ = test::VirtualDisplay::name().empty()
                       ? "no display: " + test::VirtualDisplay::problem()
                       : "";
    if (!unavailable_.empty()) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        unavailable_ = std::string("SDL video does not start: ") + SDL_GetError();
        return;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                               height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    // A failed window leaves the context null too, so this one check covers both calls.
    if (!context_) {
        unavailable_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    // Colour is the only attachment: with no depth or stencil buffer, those tests have no effect
    // on what is drawn here.
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        unavailable_ = "the offscreen framebuffer is incomplete";
    }
}

UiOffscreenContext::~UiOffscreenContext() {
    // Without a context no GL objects were made. With one, they go first, because deleting them
    // needs it, and the window outlives the context.
    if (context_) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &colour_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void UiOffscreenContext::clear(float r, float g, float b) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport must match the framebuffer, not the window, or drawing would be scaled or cut.
    glViewport(0, 0, width_, height_);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

Rgba UiOffscreenContext::pixel(int x, int y) const {
    unsigned char p[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

bool UiOffscreenContext::savePng(const std::string& file, std::string& error) const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Four bytes a pixel keep each row a multiple of four, so GL's default pack alignment adds no
    // padding.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; image files start at the top.
    std::vector<std::uint8_t> flipped(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        // At height 720, row 0 lands in row 719 and row 719 in row 0.
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                    flipped.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * stride));
    }
    return engine::PngWriter::write(file, width_, height_, flipped, error);
}

}  // namespace testsupport
