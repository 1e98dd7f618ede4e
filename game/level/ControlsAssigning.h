#pragma once
// The control-scheme selector: turns the choice stored under "Controls" into the vehicle
// settings' on-screen control mode when its scene is created, and stores a new choice from its
// two buttons. The settings are shared, so the mode holds in every later scene.
#include "engine/core/Component.h"

namespace game {

class ControlsAssigning : public engine::Behaviour {
public:
    // The stored choices.
    static constexpr int touchButtons = 0;
    static constexpr int steeringWheel = 1;

    void onCreate() override;

    // 1 gives the steering wheel, 0 the touch buttons; any other choice leaves the mode.
    void SetControls();
    void wheelButton();
    void TouchButton();
};

}  // namespace game
