#pragma once
// Fingers on the on-screen driving controls, for a driver that plays as a player does: each
// control is found by its object name and pressed or released with pointer events, which the
// event system routes to it in the next frame. Every control has a finger (pointer id) of its
// own, so several can be held at once.
#include <array>
#include <string>

#include "engine/ui/UiPointerInjector.h"

namespace game {

class ControlFingers {
public:
    enum class Control { Gas, Brake, Left, Right, Handbrake };
    static constexpr std::size_t controlCount = 5;

    struct Names {
        std::string gas = "GasButton";
        std::string brake = "BrakeButton";
        std::string left = "LeftButton";
        std::string right = "RightButton";
        std::string handbrake = "HandbrakeButton";
    };

    // Pointer ids from `firstPointerId` on, one per control.
    ControlFingers(engine::Runtime& runtime, Names names, int firstPointerId);

    // Keeps a finger on the control while `down`, lifts it otherwise. A control that is not
    // on screen is not pressed.
    void hold(Control control, bool down);
    // A held control's value rises and a released one's falls: holds or lifts so the value
    // `current` (0..1) moves towards `target`.
    void track(Control control, float current, float target);
    // Steering as right minus left (−1..1): one side held at a time.
    void steer(float current, float target);
    bool held(Control control) const;
    void liftAll();

private:
    const std::string& name(Control control) const;
    int pointer(Control control) const { return firstPointerId_ + static_cast<int>(control); }

    engine::UiPointerInjector pointers_;
    Names names_;
    int firstPointerId_;
};

}  // namespace game
