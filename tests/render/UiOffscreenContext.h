#pragma once
// A GL 3.3 core context on a hidden SDL window, drawing into an offscreen framebuffer of a
// fixed size so pixels can be read back whatever the window system does with hidden windows.
// When DISPLAY is unset and Xvfb is installed, a private Xvfb is started for the test process
// and stopped at exit.
#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

namespace testsupport {

struct Rgba {
    int r, g, b, a;  // 0..255
};

class UiOffscreenContext {
public:
    UiOffscreenContext(int width, int height);
    ~UiOffscreenContext();
    UiOffscreenContext(const UiOffscreenContext&) = delete;
    UiOffscreenContext& operator=(const UiOffscreenContext&) = delete;

    // Empty when the context is ready; otherwise why there is none.
    const std::string& unavailable() const { return unavailable_; }

    void clear(float r, float g, float b);
    // The pixel at (x, y) px from the bottom left.
    Rgba pixel(int x, int y) const;
    // Writes the frame as a PNG; false (with `error` naming the file) when it cannot.
    bool savePng(const std::string& file, std::string& error) const;

private:
    int width_, height_;
    std::string unavailable_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
};

}  // namespace testsupport
