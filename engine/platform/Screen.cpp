/*
 * Stores the display settings of the current runtime and hands them back. The static calls go
 * through state() to that runtime's Screen service. The setters for the size and the sleep timeout
 * check their input and keep the old value when they refuse it, while the cursor setters store
 * what they get.
 */
#include "engine/platform/Screen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Screen::Screen(Runtime& /*runtime*/) {}

Screen& Screen::state() {
    return Runtime::current().service<Screen>();
}

int Screen::width() {
    return state().width_;
}

int Screen::height() {
    return state().height_;
}

bool Screen::setSize(int width, int height) {
    // Both sides are checked before either is stored, so a refused 0x720 leaves the old pair
    // whole.
    if (width < 1 || height < 1) {
        Log::error("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not a size in pixels; keeping " + std::to_string(state().width_) + "x" +
                   std::to_string(state().height_));
        return false;
    }
    state().width_ = width;
    state().height_ = height;
    return true;
}

int Screen::sleepTimeout() {
    return state().sleepTimeout_;
}

void Screen::setSleepTimeout(int seconds) {
    // Of the negative values only -1 and -2, the sleep constants, pass; 0 is accepted as seconds.
    if (seconds < 0 && seconds != neverSleep && seconds != systemSetting) {
        Log::error("screen sleep timeout " + std::to_string(seconds) +
                   " is neither seconds nor a sleep constant; keeping the old one");
        return;
    }
    state().sleepTimeout_ = seconds;
}

CursorLockMode Screen::cursorLockState() {
    return state().cursorLock_;
}

void Screen::setCursorLockState(CursorLockMode mode) {
    state().cursorLock_ = mode;
}

bool Screen::cursorVisible() {
    return state().cursorVisible_;
}

void Screen::setCursorVisible(bool visible) {
    state().cursorVisible_ = visible;
}

}  // namespace engine
