#pragma once
// What a widget is told about one pointer (a touch, or the mouse) in one UI event.
#include "engine/core/Vector3.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;      // the touch id, or Touch::mousePointerId
    Vector2 position;       // px, origin bottom left, y up
    Vector2 delta;          // px moved since the previous frame
    Vector2 pressPosition;  // px where the pointer went down
    bool dragging = false;  // the pointer has moved far enough to count as a drag
    bool lifted = false;    // the pointer is coming up (or was let go) in this event
};

}  // namespace engine
