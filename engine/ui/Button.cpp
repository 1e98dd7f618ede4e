#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerDown(const PointerEvent& /*event*/) {
    ++heldPointers_;
}

void Button::onPointerUp(const PointerEvent& /*event*/) {
    if (heldPointers_ > 0) --heldPointers_;
}

void Button::onPointerClick(const PointerEvent& /*event*/) {
    if (interactable) onClick.fire();
}

void Button::onDisable() {
    heldPointers_ = 0;
}

}  // namespace engine
