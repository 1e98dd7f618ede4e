#include "game/vehicle/controls/Vexa_UISteeringWheelController.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/PointerEventDispatcher.h"
#include "engine/ui/UiRect.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {
namespace {

using engine::Vector2;
namespace math = engine::math;

// Unsigned angle between two vectors in degrees, 0 when either has no direction.
float unsignedAngle(Vector2 from, Vector2 to) {
    const float lengths = from.magnitude() * to.magnitude();
    if (lengths < 1e-15f) return 0;
    const float cosine = math::clamp((from.x * to.x + from.y * to.y) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * math::rad2Deg;
}

bool steeringWheelScheme() {
    const Vexa_Settings* settings = Vexa_Settings::Instance();
    return settings && settings->mobileController == Vexa_Settings::MobileController::SteeringWheel;
}

}  // namespace

void Vexa_UISteeringWheelController::onCreate() {
    if (!steeringWheelTexture) steeringWheelTexture = getComponent<engine::Image>();
}

void Vexa_UISteeringWheelController::onUpdate() {
    // Outside its scheme the wheel keeps its values; the panel hides it, which zeroes them.
    if (!steeringWheelScheme()) return;
    SteeringWheelInit();
    followCanvas();
    SteeringWheelControlling();
    GetSteeringWheelInput();
}

void Vexa_UISteeringWheelController::onDisable() {
    input = 0;
    steeringWheelPressed = false;
}

void Vexa_UISteeringWheelController::SteeringWheelInit() {
    if (!steeringWheelTexture || steeringWheelRect) return;
    engine::SceneObject& wheel = steeringWheelTexture->sceneObject();
    steeringWheelGameObject = wheel;
    steeringWheelRect = wheel.getComponent<engine::UiRect>();
    steeringWheelCanvasGroup = wheel.getComponent<engine::CanvasGroup>();
    if (steeringWheelRect) steeringWheelCenter = steeringWheelRect->screenPosition();
    SteeringWheelEventsInit();
}

void Vexa_UISteeringWheelController::followCanvas() {
    // The centre was measured once at set-up; a resized window or a turned phone moves the
    // wheel on screen, and steering from the old point turns it the wrong way.
    if (!steeringWheelRect) return;
    const Vector2 centre = steeringWheelRect->screenPosition();
    if (Vector2::distance(centre, steeringWheelCenter) < 1e-3f) return;
    steeringWheelCenter = centre;
    // A finger holding the wheel keeps its hold without a jump.
    if (steeringWheelPressed) steeringWheelTempAngle = fingerAngle();
}

void Vexa_UISteeringWheelController::SteeringWheelEventsInit() {
    // Set-up repeats while the wheel has no rect; the handlers go on once.
    if (eventsRegistered_) return;
    eventsRegistered_ = true;
    engine::SceneObject& wheel = *steeringWheelGameObject;
    eventTrigger = wheel.getComponent<engine::PointerEventDispatcher>();
    if (!eventTrigger) eventTrigger = wheel.addComponent<engine::PointerEventDispatcher>();
    // The dispatcher may outlive this component; a handle keeps the calls from reaching a
    // destroyed wheel.
    const engine::Ref<Vexa_UISteeringWheelController> self(this);
    eventTrigger->down.addCall([self](const engine::PointerEvent& e) {
        if (auto* w = self.tryGet()) w->pointerDown(e);
    });
    eventTrigger->drag.addCall([self](const engine::PointerEvent& e) {
        if (auto* w = self.tryGet()) w->steeringWheelTouchPos = e.position;
    });
    eventTrigger->endDrag.addCall([self](const engine::PointerEvent&) {
        if (auto* w = self.tryGet()) w->steeringWheelPressed = false;
    });
}

void Vexa_UISteeringWheelController::pointerDown(const engine::PointerEvent& event) {
    steeringWheelPressed = true;
    steeringWheelTouchPos = event.position;
    // Taking hold of the wheel must not turn it.
    steeringWheelTempAngle = fingerAngle();
}

float Vexa_UISteeringWheelController::fingerAngle() const {
    return unsignedAngle({0, 1}, steeringWheelTouchPos - steeringWheelCenter);
}

void Vexa_UISteeringWheelController::SteeringWheelControlling() {
    if (!steeringWheelCanvasGroup || !steeringWheelRect || !steeringWheelScheme()) {
        if (steeringWheelGameObject) steeringWheelGameObject->setActive(false);
        return;
    }
    if (!steeringWheelGameObject->activeSelf()) steeringWheelGameObject->setActive(true);

    if (steeringWheelPressed) {
        steeringWheelNewAngle = fingerAngle();
        if (Vector2::distance(steeringWheelTouchPos, steeringWheelCenter) >
            steeringWheelCenterDeadZoneRadius) {
            const float change = steeringWheelNewAngle - steeringWheelTempAngle;
            steeringWheelAngle +=
                steeringWheelTouchPos.x > steeringWheelCenter.x ? change : -change;
        }
        steeringWheelAngle = math::clamp(steeringWheelAngle, -lockAngle(), lockAngle());
        steeringWheelTempAngle = steeringWheelNewAngle;
    } else if (!math::approximately(steeringWheelAngle, 0)) {
        if (std::fabs(steeringWheelAngle) < steeringWheelResetPosSpeed) {
            steeringWheelAngle = 0;
            return;  // the image catches up next frame
        }
        steeringWheelAngle -= math::sign(steeringWheelAngle) * steeringWheelResetPosSpeed;
    }
    // Turned right is clockwise on screen.
    steeringWheelRect->rotation = -steeringWheelAngle;
}

void Vexa_UISteeringWheelController::GetSteeringWheelInput() {
    // A sensitivity raised while the wheel was turned leaves it past the new lock until it
    // springs back; it steers full lock meanwhile.
    const float turn = math::clamp(steeringWheelAngle / lockAngle(), -1.0f, 1.0f);
    input = math::roundHalfEven(turn * 100) / 100;
}

}  // namespace game
