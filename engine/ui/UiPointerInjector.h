#pragma once
// Fingers on widgets without a screen: touches (or the mouse, for pointer id
// Touch::mousePointerId) are queued into the input state at a widget found by its object name,
// so the next frame's input and the event system's real routing decide what happens. Queuing
// runs no frame, so a component can press and release controls from inside the frame loop.
#include <map>
#include <optional>
#include <string_view>

#include "engine/core/Vector3.h"

namespace engine {

class Runtime;
class InputState;

class UiPointerInjector {
public:
    explicit UiPointerInjector(Runtime& runtime);

    // The centre (px) of the rect of the first active object named `objectName`. Throws
    // std::invalid_argument when there is no such object or it has no UiRect.
    Vector2 centreOf(std::string_view objectName) const;
    // The same, or nothing when there is no such active object with a UiRect.
    std::optional<Vector2> findCentre(std::string_view objectName) const;

    // Pointer down at the widget's centre, or at a point.
    void press(std::string_view objectName, int pointerId = 0);
    void pressAt(Vector2 pixels, int pointerId = 0);
    // Moves a pointer that is down.
    void moveTo(Vector2 pixels, int pointerId = 0);
    // Lifts a pointer where it is; throws std::logic_error when it is not down.
    void release(int pointerId = 0);

    bool isDown(int pointerId) const { return down_.count(pointerId) > 0; }

private:
    Runtime* runtime_;
    InputState* input_;
    std::map<int, Vector2> down_;  // pointers held down, at their last position
};

}  // namespace engine
