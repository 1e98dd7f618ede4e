#pragma once
// The on-screen steering wheel: an image the player turns with one finger. The finger's angle
// about the wheel centre (measured from straight up, on each side) turns the wheel by how much
// it changed since the last frame; a released wheel springs back to centre by a fixed step per
// frame. Works only in the steering-wheel scheme of the mobile controls. The centre follows the
// wheel on screen when the canvas changes (a resized window, a phone turned round).
//
// It sits on the wheel image's object, which also holds a canvas group and a pointer-event
// dispatcher (added when missing) whose down, drag and end-of-drag events it listens to. A
// finger lifted without dragging sends no end of drag, so the wheel stays held until a drag on
// it ends or it is hidden.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"

namespace engine {
class CanvasGroup;
class Image;
class PointerEventDispatcher;
class UiRect;
struct PointerEvent;
}  // namespace engine

namespace game {

class Vexa_UISteeringWheelController : public engine::Behaviour {
public:
    engine::Ref<engine::Image> steeringWheelTexture;  // found on the same object when not set

    // Found at set-up.
    engine::Ref<engine::SceneObject> steeringWheelGameObject;
    engine::Ref<engine::UiRect> steeringWheelRect;
    engine::Ref<engine::CanvasGroup> steeringWheelCanvasGroup;

    float input = 0;                              // −1..1 in steps of 0.01
    float steeringWheelAngle = 0;                 // degrees, positive = turned right
    float steeringWheelMaximumsteerAngle = 270;   // degrees
    float steeringWheelResetPosSpeed = 20;        // degrees per frame back to centre
    float steeringWheelCenterDeadZoneRadius = 5;  // px around the centre that do not turn it
    engine::Vector2 steeringWheelCenter;          // px
    engine::Vector2 steeringWheelTouchPos;        // px
    float steeringWheelTempAngle = 0;             // degrees, finger angle of the previous frame
    float steeringWheelNewAngle = 0;              // degrees, finger angle of this frame
    bool steeringWheelPressed = false;
    engine::Ref<engine::PointerEventDispatcher> eventTrigger;
    // × steering per degree (the player's steering sensitivity): the wheel reaches full lock,
    // and stops, at steeringWheelMaximumsteerAngle / this.
    float steeringWheelSensitivity = 1;

    bool isSteeringWheelPressed() const { return steeringWheelPressed; }
    // Degrees of turn that give full lock.
    float lockAngle() const { return steeringWheelMaximumsteerAngle / steeringWheelSensitivity; }

    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;

private:
    void SteeringWheelInit();
    // Keeps the centre on the wheel's place on screen as the canvas changes.
    void followCanvas();
    void SteeringWheelEventsInit();
    void SteeringWheelControlling();
    void GetSteeringWheelInput();

    void pointerDown(const engine::PointerEvent& event);
    // Degrees from straight up to the finger, 0..180 on either side.
    float fingerAngle() const;

    bool eventsRegistered_ = false;
};

}  // namespace game
