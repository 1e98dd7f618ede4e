/*
 * Pairs each queued pointer action with a frame of fixed length, so its effect has been processed
 * when the call returns. Taps, holds and drags are built from press, moveTo and release, and their
 * frame counts follow from one frame per action.
 */
#include "engine/ui/UiTestInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

UiTestInput::UiTestInput(Runtime& runtime, double framesPerSecond)
    : runtime_(&runtime), pointers_(runtime), framesPerSecond_(framesPerSecond) {}

Vector2 UiTestInput::centreOf(std::string_view objectName) const {
    return pointers_.centreOf(objectName);
}

void UiTestInput::press(std::string_view objectName, int pointerId) {
    pressAt(centreOf(objectName), pointerId);
}

void UiTestInput::pressAt(Vector2 pixels, int pointerId) {
    pointers_.pressAt(pixels, pointerId);
    frame();
}

void UiTestInput::moveTo(Vector2 pixels, int pointerId) {
    pointers_.moveTo(pixels, pointerId);
    frame();
}

void UiTestInput::moveOnto(std::string_view objectName, int pointerId) {
    moveTo(centreOf(objectName), pointerId);
}

void UiTestInput::release(int pointerId) {
    pointers_.release(pointerId);
    frame();
}

void UiTestInput::tap(std::string_view objectName, int pointerId) {
    press(objectName, pointerId);
    release(pointerId);
}

void UiTestInput::hold(std::string_view objectName, double seconds, int pointerId) {
    // At 60 frames per second, 0.5 seconds gives 30 frames: one run by press and 29 by runFrames,
    // before the frame release runs.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * framesPerSecond_)));
    press(objectName, pointerId);
    runFrames(frames - 1);
    release(pointerId);
}

void UiTestInput::drag(std::string_view objectName, Vector2 offset, int steps, int pointerId,
                       bool lift) {
    // Read once before the press, so a widget that moves with the pointer does not bend the path.
    const Vector2 start = centreOf(objectName);
    pressAt(start, pointerId);
    const int n = std::max(1, steps);
    // Each point is worked out from the start, so rounding does not build up and the last lands on
    // the full offset: 100 px in 10 steps goes 10, 20, up to 100.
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
