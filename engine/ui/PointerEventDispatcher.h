#pragma once
// The pointer-event dispatcher: designer-set events fired by the pointer events that reach its
// object, so code and content can bind handlers without writing a component.
#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class PointerEventDispatcher : public Behaviour, public PointerHandler {
public:
    using Event = DesignerEventOf<const PointerEvent&>;

    Event down;
    Event up;
    Event click;
    Event drag;
    Event endDrag;

    void onPointerDown(const PointerEvent& event) override { down.fire(event); }
    void onPointerUp(const PointerEvent& event) override { up.fire(event); }
    void onPointerClick(const PointerEvent& event) override { click.fire(event); }
    void onDrag(const PointerEvent& event) override { drag.fire(event); }
    void onEndDrag(const PointerEvent& event) override { endDrag.fire(event); }
};

}  // namespace engine
