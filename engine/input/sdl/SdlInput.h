#pragma once
// SDL2 events into the frame's InputState. The mouse is the state's one pointer (the phone
// controls see it as a touch); SDL's own touch-to-mouse and mouse-to-touch copies are turned
// off, and any that still arrive are dropped, so no press arrives twice. Positions go from
// SDL's top-left origin to the game's bottom-left one.
//
// Tilt comes from the accelerometer where there is one; on a desktop, Q and E hold the device
// tilted left and right (half a g sideways). The system back key is escape.
#include <cstdint>
#include <map>

#include <SDL2/SDL_events.h>

#include "engine/input/InputState.h"

namespace engine {

class SdlInput {
public:
    static constexpr float keyTilt = 0.5f;  // g sideways while Q or E is held
    static constexpr int tiltLeftKey = 'q';
    static constexpr int tiltRightKey = 'e';

    explicit SdlInput(InputState& state, int screenWidth = 0, int screenHeight = 0);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Sets SDL's hints that stop it copying touches to the mouse and back; call before
    // SDL_Init.
    static void disableEventSynthesis();
    // Opens the first accelerometer, if any; false on a desktop (keys stand in).
    bool openAccelerometer();

    void setScreenSize(int width, int height);  // px, the window's drawable size
    // Takes the event into the input state; false when it is not an input event.
    bool handle(const SDL_Event& event);

    // Our key code for an SDL key (KeyCode::none when the game has no use for it).
    static int keyCode(SDL_Keycode key, SDL_Scancode scancode);

private:
    Vector2 mousePosition(int x, int y) const;
    Vector2 fingerPosition(float x, float y) const;
    int touchId(SDL_FingerID finger, bool begin);
    void keyTiltChanged();

    InputState* state_;
    int width_;
    int height_;
    std::map<SDL_FingerID, int> fingers_;
    bool tiltLeft_ = false;
    bool tiltRight_ = false;
    SDL_Sensor* accelerometer_ = nullptr;
};

}  // namespace engine
