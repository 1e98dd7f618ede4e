/*
 * Feeds SDL events into the InputState it was given, which it points to but does not own. Each
 * event passes through handle, which converts keys, buttons and positions to the game's own codes
 * and bottom-left pixels before calling the state. The finger map lasts from a finger's press to
 * its release, so that later motion reaches the same touch id. Tilt has one source at a time: the
 * held tilt keys set it only while no accelerometer is open, and sensor events count only once one
 * is. The screen size must be set before positions mean anything, because both conversions use it.
 */
#include "engine/input/sdl/SdlInput.h"

#include <SDL2/SDL.h>

#include "engine/input/KeyCode.h"

namespace engine {
namespace {

// Gives -1 for other buttons, such as side buttons, because 0 is already the left button; handle
// drops negative results.
int mouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::middle;
        default:
            return -1;
    }
}

}  // namespace

SdlInput::SdlInput(InputState& state, int screenWidth, int screenHeight)
    : state_(&state), width_(screenWidth), height_(screenHeight) {}

SdlInput::~SdlInput() {
    if (accelerometer_) SDL_SensorClose(accelerometer_);
}

void SdlInput::disableEventSynthesis() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool SdlInput::openAccelerometer() {
    // A second call keeps the sensor already open, so no handle is lost.
    if (accelerometer_) return true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        // If opening fails the loop goes on to the next accelerometer instead of giving up.
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_) return true;
    }
    return false;
}

void SdlInput::setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

int SdlInput::keyCode(SDL_Keycode key, SDL_Scancode scancode) {
    // The physical back key is tested first, so it counts as escape whatever key code comes with
    // it.
    if (scancode == SDL_SCANCODE_AC_BACK) return KeyCode::escape;
    // SDL's codes for these keys are their character codes, the same convention as KeyCode, so
    // they pass through unchanged ('a' stays 97).
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
        return static_cast<int>(key);
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::backspace;
        case SDLK_TAB:
            return KeyCode::tab;
        case SDLK_RETURN:
            return KeyCode::enter;
        case SDLK_ESCAPE:
            return KeyCode::escape;
        case SDLK_AC_BACK:
            return KeyCode::escape;
        case SDLK_SPACE:
            return KeyCode::space;
        case SDLK_UP:
            return KeyCode::upArrow;
        case SDLK_DOWN:
            return KeyCode::downArrow;
        case SDLK_RIGHT:
            return KeyCode::rightArrow;
        case SDLK_LEFT:
            return KeyCode::leftArrow;
        case SDLK_RSHIFT:
            return KeyCode::rightShift;
        case SDLK_LSHIFT:
            return KeyCode::leftShift;
        case SDLK_RCTRL:
            return KeyCode::rightControl;
        case SDLK_LCTRL:
            return KeyCode::leftControl;
        case SDLK_RALT:
            return KeyCode::rightAlt;
        case SDLK_LALT:
            return KeyCode::leftAlt;
        default:
            return KeyCode::none;
    }
}

Vector2 SdlInput::mousePosition(int x, int y) const {
    // With a height of 720, an SDL y of 100 becomes 620.
    return {static_cast<float>(x), static_cast<float>(height_ - y)};
}

Vector2 SdlInput::fingerPosition(float x, float y) const {
    // SDL gives finger positions as fractions of the window: (0.25, 0.25) on a 1000 by 800 screen
    // becomes (250, 600).
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

// Fingers get the smallest free small id, as phone touches do.
int SdlInput::touchId(SDL_FingerID finger, bool begin) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    // Motion or release of a finger whose press was not recorded gets no id, and handle then
    // ignores it.
    if (!begin) return -1;
    // With ids 0, 1 and 2 in use and 1 lifted, the next finger gets 1.
    int id = 0;
    auto taken = [this](int candidate) {
        for (const auto& entry : fingers_)
            if (entry.second == candidate) return true;
        return false;
    };
    while (taken(id)) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInput::keyTiltChanged() {
    // Left alone gives -0.5, right alone 0.5, and both held cancel to 0.
    const float x = (tiltRight_ ? keyTilt : 0.0f) - (tiltLeft_ ? keyTilt : 0.0f);
    state_->setTilt({x, 0, -1});
}

bool SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                setScreenSize(event.window.data1, event.window.data2);
            // False although the size was taken, so the caller can still treat it as a window
            // event.
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is swallowed, so a held key counts as one press.
            if (event.key.repeat) return true;
            const bool down = event.type == SDL_KEYDOWN;
            const int code = keyCode(event.key.keysym.sym, event.key.keysym.scancode);
            // The tilt keys are not consumed here: they go on below to be pressed and released as
            // ordinary keys too.
            if (code == tiltLeftKey || code == tiltRightKey) {
                (code == tiltLeftKey ? tiltLeft_ : tiltRight_) = down;
                if (!accelerometer_) keyTiltChanged();
            }
            if (code == KeyCode::none) return true;
            if (down)
                state_->pressKey(code);
            else
                state_->releaseKey(code);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            state_->mouseMove(mousePosition(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = mouseButton(event.button.button);
            if (button < 0) return true;
            // The pointer moves first, so the press or release happens at the event's own position
            // rather than at the last motion's.
            state_->mouseMove(mousePosition(event.button.x, event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                state_->mouseDown(button);
            else
                state_->mouseUp(button);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const Vector2 at = fingerPosition(event.tfinger.x, event.tfinger.y);
            const int id = touchId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            if (event.type == SDL_FINGERDOWN) {
                state_->touchBegin(id, at);
            } else if (event.type == SDL_FINGERMOTION) {
                state_->touchMove(id, at);
            } else {
                state_->touchEnd(id, at);
                // Erased only after touchEnd has used the id; from here the next finger may take
                // it.
                fingers_.erase(event.tfinger.fingerId);
            }
            return true;
        }
        case SDL_SENSORUPDATE: {
            // The null test comes first, so no closed sensor is asked for its id; events of other
            // sensors are left to the caller.
            if (!accelerometer_ || event.sensor.which != SDL_SensorGetInstanceID(accelerometer_))
                return false;
            const float* d = event.sensor.data;
            // SDL reports acceleration in m/s², while the state takes g: about 4.9 becomes 0.5.
            state_->setTilt({d[0] / SDL_STANDARD_GRAVITY, d[1] / SDL_STANDARD_GRAVITY,
                             d[2] / SDL_STANDARD_GRAVITY});
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
