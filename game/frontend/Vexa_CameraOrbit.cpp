/*
 * Keeps yaw, pitch and an orbit radius, and once a frame places this object on a sphere round the
 * target from them. GUI events start and end a drag and carry the pinch, onUpdate drops the drag
 * when a second finger lands, and onLateUpdate uses isDrag and the platform to choose what turns
 * the angles. isDrag is static, so all instances share one drag state.
 */
#include "game/frontend/Vexa_CameraOrbit.h"

#include <cmath>

#include "engine/core/GuiEvent.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"

namespace game {

bool Vexa_CameraOrbit::isDrag = false;
bool Vexa_CameraOrbit::isMousePressed = false;

namespace {

bool twoFingers() {
    return engine::Input::touchCount() >= 2;
}

}  // namespace

// Only one turn is folded: 370 becomes 10, but 800 becomes 440 and then clamps to max.
float Vexa_CameraOrbit::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::math::clamp(angle, min, max);
}

void Vexa_CameraOrbit::onStart() {
    // The flag is static and outlives the object, so a drag left over from an earlier scene is
    // cleared here.
    isDrag = false;
    const engine::Vector3 angles = transform().eulerAngles();
    // x holds yaw, the turn about the Y axis, so the two are crossed here and again in the
    // euler(y, x, 0) calls.
    x = angles.y;
    y = angles.x;
    DefaultCameraPose();
}

void Vexa_CameraOrbit::DefaultCameraPose() {
    // Computed only; the camera is not moved here.
    rotation = engine::Quaternion::euler(y, x, 0);
    const engine::Vector3 centre = target ? target->transform().position() : engine::Vector3{};
    position = rotation * engine::Vector3(0, 0, -distance) + centre;
}

void Vexa_CameraOrbit::onUpdate() {
    if (engine::Application::isMobilePlatform() && twoFingers()) isDrag = false;
}

void Vexa_CameraOrbit::onLateUpdate() {
    if (!target) return;
    const float dt = engine::Runtime::current().deltaTime();
    if (isDrag && engine::Application::isMobilePlatform()) {
        // After a swipe the camera keeps following for a moment with no finger down: no
        // finger, no movement.
        if (engine::Input::touchCount() > 0) {
            const engine::Vector2 moved = engine::Input::getTouch(0).movement;
            x += moved.x * xSpeed * 0.008f;
            y += moved.y * ySpeed * -0.008f;
        }
    } else if (isDrag) {
        // Mouse movement is already a per-frame amount, so dt is left out; an axis value of 1 at
        // xSpeed 250 turns 5 degrees.
        x += engine::Input::getAxis("Mouse X") * xSpeed * 0.02f;
        y -= engine::Input::getAxis("Mouse Y") * ySpeed * 0.02f;
    } else {
        // Idle turning does scale with dt: a rotationSpeed of 1 at xSpeed 250 gives 5 degrees a
        // second, and the default 0 stands still.
        x += rotationSpeed * (dt * xSpeed * 0.02f);
    }
    // Pitch is limited before the pose is built from it; yaw may grow freely.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const engine::Quaternion r = engine::Quaternion::euler(y, x, 0);
    // The offset is turned by the same rotation the camera gets, so the target stays straight
    // ahead on its local z axis.
    const engine::Vector3 p = r * engine::Vector3(0, 0, -distance) + target->transform().position();
    transform().setRotation(r);
    transform().setPosition(p);
}

void Vexa_CameraOrbit::onGui() {
    if (engine::Application::isMobilePlatform()) pinch();
    const engine::GuiEvent& event = engine::GuiEvent::current();
    const engine::Vector3 pointer{event.position.x, event.position.y, 0};
    switch (event.type) {
        case engine::GuiEventType::MouseDown:
            mouseDownPosition = pointer;
            isMousePressed = true;
            break;
        case engine::GuiEventType::MouseDrag:
            // A new drag stops the countdown left by the previous swipe, which would otherwise end
            // this drag part-way.
            cancelCall("StartCounting");
            counter = 0;
            isDrag = true;
            break;
        case engine::GuiEventType::MouseUp:
            isMousePressed = false;
            mouseUpPosition = pointer;
            xMouseMoved = std::fabs(mouseUpPosition.x - mouseDownPosition.x);
            yMouseMoved = std::fabs(mouseUpPosition.y - mouseDownPosition.y);
            // Both axes must pass: a swipe of 40 px across and 2 px down ends the drag at once.
            if (xMouseMoved >= swipeThreshold && yMouseMoved >= swipeThreshold) {
                // A swipe keeps following briefly; StartCounting ends it.
                callRepeating("StartCounting", countingInterval, countingInterval,
                              [this] { StartCounting(); });
            } else {
                isDrag = false;
            }
            break;
        default:
            break;
    }
}

void Vexa_CameraOrbit::pinch() {
    if (!twoFingers()) return;
    isDrag = false;
    // Three or more fingers end the drag but do not zoom.
    if (engine::Input::touchCount() != 2) return;
    const engine::Touch a = engine::Input::getTouch(0);
    const engine::Touch b = engine::Input::getTouch(1);
    if (a.phase != engine::TouchPhase::Moved || b.phase != engine::TouchPhase::Moved) return;
    const float gap = (a.position - b.position).magnitude();
    // Taking each finger's movement off its position gives the previous gap. If it grew from 190
    // to 200, the change of 10 is cut to 1, and a radius of 5 becomes 6.
    const float previousGap = ((a.position - a.movement) - (b.position - b.movement)).magnitude();
    const float change = engine::math::clamp(gap - previousGap, -pinchStep, pinchStep);
    distance = engine::math::clamp(distance + change, minPinchDistance, maxPinchDistance);
}

void Vexa_CameraOrbit::StartCounting() {
    counter += engine::Runtime::current().deltaTime();
    // A frame of 1/60 s passes the limit on the first call; one of 0.008 s needs two.
    if (counter > 0.01f) isDrag = false;
}

}  // namespace game
