#pragma once
// The on-screen thumb stick: dragging on its background moves the handle and gives a vector of
// at most unit length, proportional inside the rim and a unit vector beyond it. It sits on the
// background's object (which must hold a graphic to be hit); the handle is a child rect
// anchored at the background's centre. The centre is measured again at every drag, so the stick
// steers from where it is on screen however the canvas has changed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class UiRect;
}

namespace game {

class Vexa_UIJoystick : public engine::Behaviour, public engine::PointerHandler {
public:
    engine::Ref<engine::UiRect> backgroundSprite;
    engine::Ref<engine::UiRect> handleSprite;

    engine::Vector2 inputVector;       // each axis −1..1, length at most 1
    engine::Vector2 joystickPosition;  // px, the background's centre at the last drag

    float inputHorizontal() const { return inputVector.x; }
    float inputVertical() const { return inputVector.y; }

    void onStart() override;
    void onDrag(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    // A stick hidden under a finger gets no pointer up; it lets go here instead.
    void onDisable() override;

private:
    void centreHandle();
};

}  // namespace game
