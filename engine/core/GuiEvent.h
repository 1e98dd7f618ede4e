#pragma once
// One event of the GUI phase (step 5 of the frame). The runtime calls every component's onGui
// once per pointer event of the frame, in the order the input arrived, and then once more for
// the frame's repaint; GuiEvent::current() tells a component which event it is handling.
//
// The pointer is the mouse's left button, or the first finger on a touch screen (the finger
// that went down while no other was down, until it lifts).
#include "engine/core/Vector3.h"

namespace engine {

enum class GuiEventType { MouseDown, MouseDrag, MouseUp, Repaint };

struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    int pointerId = 0;  // the touch id, or Touch::mousePointerId for the mouse
    Vector2 position;   // px, origin bottom left, y up
    Vector2 delta;      // px moved by this event (drags)

    // The event being handled inside onGui; outside the GUI phase a repaint with no pointer.
    static const GuiEvent& current();
};

}  // namespace engine
