#pragma once
// One finger (or the mouse standing in for one) as seen in one frame.
#include "engine/core/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    static constexpr int mousePointerId = -1;  // the mouse among the pointers

    int id = 0;
    Vector2 position;  // px, origin at the bottom left, y up
    Vector2 movement;  // px since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
