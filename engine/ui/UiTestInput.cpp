#include "engine/ui/UiTestInput.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiTestInput::UiTestInput(Runtime& runtime, double framesPerSecond)
    : runtime_(&runtime),
      input_(&runtime.service<InputState>()),
      framesPerSecond_(framesPerSecond) {}

Vector2 UiTestInput::centreOf(std::string_view objectName) const {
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

void UiTestInput::press(std::string_view objectName, int pointerId) {
    pressAt(centreOf(objectName), pointerId);
}

void UiTestInput::pressAt(Vector2 pixels, int pointerId) {
    if (pointerId == Touch::mousePointerId) {
        input_->mouseMove(pixels);
        input_->mouseDown(MouseButton::left);
    } else {
        input_->touchBegin(pointerId, pixels);
    }
    down_[pointerId] = pixels;
    frame();
}

void UiTestInput::moveTo(Vector2 pixels, int pointerId) {
    if (pointerId == Touch::mousePointerId) {
        input_->mouseMove(pixels);
    } else {
        input_->touchMove(pointerId, pixels);
    }
    down_[pointerId] = pixels;
    frame();
}

void UiTestInput::moveOnto(std::string_view objectName, int pointerId) {
    moveTo(centreOf(objectName), pointerId);
}

void UiTestInput::release(int pointerId) {
    auto it = down_.find(pointerId);
    if (it == down_.end()) {
        throw std::logic_error("pointer " + std::to_string(pointerId) + " is not down");
    }
    if (pointerId == Touch::mousePointerId) {
        input_->mouseUp(MouseButton::left);
    } else {
        input_->touchEnd(pointerId, it->second);
    }
    down_.erase(it);
    frame();
}

void UiTestInput::tap(std::string_view objectName, int pointerId) {
    press(objectName, pointerId);
    release(pointerId);
}

void UiTestInput::hold(std::string_view objectName, double seconds, int pointerId) {
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * framesPerSecond_)));
    press(objectName, pointerId);
    runFrames(frames - 1);
    release(pointerId);
}

void UiTestInput::drag(std::string_view objectName, Vector2 offset, int steps, int pointerId,
                       bool lift) {
    const Vector2 start = centreOf(objectName);
    pressAt(start, pointerId);
    const int n = std::max(1, steps);
    for (int i = 1; i <= n; ++i) moveTo(start + offset * (static_cast<float>(i) / n), pointerId);
    if (lift) release(pointerId);
}

void UiTestInput::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void UiTestInput::frame() {
    runtime_->frame(1.0 / framesPerSecond_);
}

}  // namespace engine
