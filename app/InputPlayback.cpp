/*
 * Turns a step's list of actions into touch and key events on the input state, one frame at a
 * time. The constructor gives each action its touch ids and works out how long the step lasts;
 * apply then compares the frame with each action's start and end to press, move or lift. Positions
 * are found at the press and kept until the lift, so frames must be applied in order from 0.
 */
#include "app/InputPlayback.h"

#include <algorithm>

#include "app/StepFailure.h"
#include "app/WidgetLookup.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace app {
namespace {

using Kind = InputAction::Kind;

const engine::UiRect& rectOf(const engine::Runtime& runtime, const std::string& name) {
    const engine::UiRect* rect = activeObject(runtime, name).getComponent<engine::UiRect>();
    if (!rect) throw StepFailure(2, "\"" + name + "\" is not a widget (it has no rect to touch)");
    return *rect;
}

// Canvas units to pixels on the canvas the widget is laid out in.
engine::Vector2 toPixels(const engine::UiRect& rect, engine::Vector2 canvasUnits) {
    // A rect without a canvas counts as scale 1. At scale 1.5, canvas point (100, 40) becomes
    // pixel (150, 60).
    const engine::Canvas* canvas = rect.canvas();
    return canvasUnits * (canvas ? canvas->scale() : 1.0f);
}

}  // namespace

InputPlayback::InputPlayback(engine::Runtime& runtime, const std::vector<InputAction>& actions)
    : runtime_(&runtime), input_(&runtime.service<engine::InputState>()) {
    int nextTouchId = 0;
    for (const InputAction& action : actions) {
        // Only a pointer to the action is kept, so the caller's vector must outlive this object
        // and stay unchanged.
        fingers_.push_back({&action, nextTouchId, {}, {}});
        // One id for each named widget: a hold on two widgets takes ids 0 and 1, and the next
        // touch action starts at 2. Keys take none.
        if (action.kind != Kind::Key) nextTouchId += static_cast<int>(action.names.size());
        frameCount_ = std::max(frameCount_, lastFrameOf(action) + 1);
    }
}

void InputPlayback::apply(std::int64_t frame) {
    for (Finger& finger : fingers_) {
        const InputAction& action = *finger.action;
        const std::int64_t since = frame - action.startFrame;
        if (since == 0) {
            press(finger);
        } else if (frame == lastFrameOf(action)) {
            lift(finger);
        } else if (action.kind == Kind::Drag && since > 0 && since <= action.frames) {
            // A drag of 10 frames starting at frame 5 moves on frames 6 to 15, with t going from
            // 0.1 to 1, so it reaches the end point before it lifts.
            const float t = static_cast<float>(since) / static_cast<float>(action.frames);
            const engine::Vector2 start = finger.down.front();
            input_->touchMove(finger.firstTouchId, start + (finger.dragEnd - start) * t);
        }
    }
}

void InputPlayback::press(Finger& finger) {
    const InputAction& action = *finger.action;
    if (action.kind == Kind::Key) {
        for (int key : action.keys) input_->pressKey(key);
        return;
    }
    finger.down.clear();
    // All widgets are looked up before any touch begins, so a missing one throws while none of
    // this action's fingers is down.
    for (const std::string& name : action.names) {
        const engine::UiRect& rect = rectOf(*runtime_, name);
        engine::Vector2 at = rect.screenCentre();
        if (action.kind == Kind::Drag) {
            if (action.from) at = toPixels(rect, *action.from);
            finger.dragEnd = toPixels(rect, action.to);
        }
        finger.down.push_back(at);
    }
    for (std::size_t i = 0; i < finger.down.size(); ++i)
        input_->touchBegin(finger.firstTouchId + static_cast<int>(i), finger.down[i]);
}

void InputPlayback::lift(Finger& finger) {
    const InputAction& action = *finger.action;
    if (action.kind == Kind::Key) {
        for (int key : action.keys) input_->releaseKey(key);
        return;
    }
    for (std::size_t i = 0; i < finger.down.size(); ++i) {
        // A tap or hold lifts where it went down, without looking the widget up again, so it
        // doesn't matter if the widget has since moved or closed.
        const engine::Vector2 at = action.kind == Kind::Drag ? finger.dragEnd : finger.down[i];
        input_->touchEnd(finger.firstTouchId + static_cast<int>(i), at);
    }
}

}  // namespace app
