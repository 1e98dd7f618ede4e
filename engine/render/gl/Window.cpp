/*
 * Opens an SDL window with an OpenGL context and ties both, along with the video subsystem, to the
 * life of one object. open() is the way in: it reports failure through the error string and a null
 * result. The other methods work on the window it made, and closeRequested() only looks at the
 * event queue, so the input code still receives those events.
 */
#include "engine/render/gl/Window.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Asking for 4 samples sets one multisample buffer with 4 samples; 0 turns both off.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options.msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    std::unique_ptr<Window> window(new Window);
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!window->window_) {
        error = std::string("could not open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    // The swap interval belongs to the current context, so this has to follow its creation.
    window->setVsync(options.vsync);
    return window;
}

Window::~Window() {
    // The context goes before the window it was made for. Either may still be null when open()
    // gave up halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::drawableSize(int& width, int& height) const {
    // In pixels, which on a high-DPI display can be more than the window size asked for.
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::setVsync(bool on) {
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

bool Window::closeRequested() const {
    // Peeking does not gather new input itself, so pump first; this also refreshes the key state
    // read below.
    SDL_PumpEvents();
    SDL_Event events[16];
    const int n = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT);
    if (n > 0) return true;
    const int windowEvents =
        SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < windowEvents; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // This is the state of the keys now, so the answer stays true for as long as escape or back is
    // held.
    return keys[SDL_SCANCODE_ESCAPE] || keys[SDL_SCANCODE_AC_BACK];
}

}  // namespace engine
