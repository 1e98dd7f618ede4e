#pragma once
// The speed readout of the driving HUD: writes the registry's active player car's speed in km/h,
// as a whole number, into a label every frame ("0" while there is no car).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TextLabel;
}

namespace game {

class SpeedDisplay : public engine::Behaviour {
public:
    engine::Ref<engine::TextLabel> label;  // found on the same object when not set

    void onCreate() override;
    // After the frame updates, so the label shows the speed the car has this frame.
    void onLateUpdate() override;
};

}  // namespace game
