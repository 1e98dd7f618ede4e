#pragma once
// One on-screen pedal or button of the mobile controls. Its value ramps towards 1 while a
// finger holds it and back to 0 when released; with a slider on the same object it follows the
// slider instead (a throttle the player can set part way), and the slider springs back to 0 on
// release. Pedal buttons pass a sliding finger on: a finger that slides from one pedal onto
// another presses the one it is now on (gas to brake without lifting).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace game {

class Vexa_UIController : public engine::Behaviour, public engine::PointerHandler {
public:
    // Found on the same object at creation when not set; either may be absent.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Slider> slider;

    float input = 0;  // 0..1
    bool pressing = false;
    // × the settings' rise rate of a held button; the steering buttons carry the player's
    // steering sensitivity here.
    float riseScale = 1;

    void OnPress(bool isPressed) { pressing = isPressed; }

    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;

    void onCreate() override;
    void onUpdate() override;
    // A hidden control lets go, so it cannot keep the car going.
    void onDisable() override;
};

}  // namespace game
