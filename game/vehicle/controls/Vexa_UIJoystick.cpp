#include "game/vehicle/controls/Vexa_UIJoystick.h"

#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"

namespace game {

void Vexa_UIJoystick::onStart() {
    joystickPosition = backgroundSprite->screenCentre();
}

void Vexa_UIJoystick::onDrag(const engine::PointerEvent& event) {
    // The centre measured at start goes stale when the canvas changes (a resized window, a
    // turned phone, a mirrored layout); the stick steers from where it is now.
    joystickPosition = backgroundSprite->screenCentre();
    const engine::Vector2 offset = event.position - joystickPosition;
    const float rim = backgroundSprite->screenSize().x / 2;  // px
    const float distance = offset.magnitude();
    if (distance <= rim) {
        inputVector = rim > 0 ? offset / rim : engine::Vector2{};
    } else {
        inputVector = offset / distance;
    }
    if (handleSprite) handleSprite->anchoredPosition = inputVector * (backgroundSprite->size.x / 2);
}

void Vexa_UIJoystick::onPointerUp(const engine::PointerEvent& /*event*/) {
    centreHandle();
}

void Vexa_UIJoystick::onDisable() {
    centreHandle();
}

void Vexa_UIJoystick::centreHandle() {
    inputVector = {};
    if (handleSprite) handleSprite->anchoredPosition = {};
}

}  // namespace game
