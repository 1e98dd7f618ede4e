#pragma once
// Implemented by components that take pointer events. The event system sends them to every
// active and enabled handler on the object a pointer went down on:
//   down      - the pointer went down over the object
//   drag      - each frame the pointer moves, once it has moved the drag threshold
//   up        - the pointer came up (wherever it is)
//   click     - after up, when it came up over the same object it went down on
//   end drag  - after up, only if a drag began
//   enter     - a pointer that is down comes over the object (going down on it counts)
//   exit      - a pointer that is down leaves the object, or comes up over it (event.lifted)
// Enter and exit go to whichever object the pointer is over, not only the one it went down on.
// A component derives from Component (or Behaviour) and from this interface.
#include "engine/ui/PointerEvent.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    virtual void onPointerClick(const PointerEvent& /*event*/) {}
    virtual void onDrag(const PointerEvent& /*event*/) {}
    virtual void onEndDrag(const PointerEvent& /*event*/) {}
    virtual void onPointerEnter(const PointerEvent& /*event*/) {}
    virtual void onPointerExit(const PointerEvent& /*event*/) {}
};

}  // namespace engine
