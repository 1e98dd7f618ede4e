#pragma once
// The game's SDL window with an OpenGL 3.3 core context.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Sideslip";
    int width = 1280;  // px
    int height = 720;  // px
    bool vsync = true;
    bool hidden = false;  // tests and measurements need no visible window
    int msaaSamples = 0;  // samples of the default framebuffer; 0 is off
};

class Window {
public:
    // Returns nullptr and sets `error` when there is no display or no GL 3.3 context.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    void drawableSize(int& width, int& height) const;
    void swap();
    void setVsync(bool on);
    // A close request or escape seen in the event queue; events stay for the input backend.
    bool closeRequested() const;

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
