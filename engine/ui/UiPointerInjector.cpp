/*
 * Turns object names into screen points and queues pointer input there, as mouse or touch
 * depending on the pointer id. Pressing and moving record the pointer's last position in down_,
 * and release relies on that record, so a press must come before its release.
 */
#include "engine/ui/UiPointerInjector.h"

#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiPointerInjector::UiPointerInjector(Runtime& runtime)
    : runtime_(&runtime), input_(&runtime.service<InputState>()) {}

Vector2 UiPointerInjector::centreOf(std::string_view objectName) const {
    const SceneObject* object = runtime_->find(objectName);
    if (!object) {
        throw std::invalid_argument("no active object named \"" + std::string(objectName) +
                                    "\" to touch");
    }
    const UiRect* rect = object->getComponent<UiRect>();
    if (!rect) {
        throw std::invalid_argument("object \"" + std::string(objectName) +
                                    "\" has no UiRect to touch");
    }
    return rect->screenCentre();
}

std::optional<Vector2> UiPointerInjector::findCentre(std::string_view objectName) const {
    const SceneObject* object = runtime_->find(objectName);
    const UiRect* rect = object ? object->getComponent<UiRect>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->screenCentre();
}

void UiPointerInjector::press(std::string_view objectName, int pointerId) {
    // The centre is taken once, at this call; the pointer does not follow a widget that moves
    // afterwards.
    pressAt(centreOf(objectName), pointerId);
}

void UiPointerInjector::pressAt(Vector2 pixels, int pointerId) {
    if (pointerId == Touch::mousePointerId) {
        // The button event carries no position, so the mouse has to be moved there first.
        input_->mouseMove(pixels);
        input_->mouseDown(MouseButton::left);
    } else {
        input_->touchBegin(pointerId, pixels);
    }
    down_[pointerId] = pixels;
}

void UiPointerInjector::moveTo(Vector2 pixels, int pointerId) {
    if (pointerId == Touch::mousePointerId) {
        input_->mouseMove(pixels);
    } else {
        input_->touchMove(pointerId, pixels);
    }
    down_[pointerId] = pixels;
}

void UiPointerInjector::release(int pointerId) {
    auto it = down_.find(pointerId);
    // Thrown before anything is queued, so a mistaken release leaves the input state untouched.
    if (it == down_.end()) {
        throw std::logic_error("pointer " + std::to_string(pointerId) + " is not down");
    }
    if (pointerId == Touch::mousePointerId) {
        input_->mouseUp(MouseButton::left);
    } else {
        // A touch ends at an explicit point, here the last one recorded, which is why the entry is
        // erased only afterwards.
        input_->touchEnd(pointerId, it->second);
    }
    down_.erase(it);
}

}  // namespace engine
