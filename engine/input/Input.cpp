/*
 * Backs the static input calls by fetching InputState from the current runtime on each call, so no
 * input is kept here between calls.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

InputState& Input::state() {
    return Runtime::current().service<InputState>();
}

Touch Input::getTouch(int index) {
    const auto& touches = state().touches();
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " is out of range (" +
                                std::to_string(touches.size()) + " touches this frame)");
    // Returned by value, so the caller's copy is unaffected by the next frame's changes.
    return touches[static_cast<std::size_t>(index)];
}

Vector3 Input::mousePosition() {
    const Vector2 p = state().mousePosition();
    return {p.x, p.y, 0.0f};
}

}  // namespace engine
