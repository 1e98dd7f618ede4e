#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

bool Button::heldBy(int pointerId) const {
    return std::find(holders_.begin(), holders_.end(), pointerId) != holders_.end();
}

void Button::hold(int pointerId) {
    if (heldBy(pointerId)) return;
    holders_.push_back(pointerId);
    if (holders_.size() == 1) onHeldChanged.fire(true);
}

void Button::letGo(int pointerId) {
    const auto it = std::find(holders_.begin(), holders_.end(), pointerId);
    if (it == holders_.end()) return;
    holders_.erase(it);
    if (holders_.empty()) onHeldChanged.fire(false);
}

void Button::onPointerDown(const PointerEvent& event) {
    hold(event.pointerId);
}

void Button::onPointerUp(const PointerEvent& event) {
    letGo(event.pointerId);
}

void Button::onPointerClick(const PointerEvent& /*event*/) {
    if (interactable) onClick.fire();
}

void Button::onPointerEnter(const PointerEvent& event) {
    if (!takesSlides || heldBy(event.pointerId)) return;
    for (Button* other : sceneObject().runtime().findObjectsOfType<Button>()) {
        if (other != this && other->takesSlides && other->heldBy(event.pointerId)) {
            other->letGo(event.pointerId);
            hold(event.pointerId);
            return;
        }
    }
}

void Button::onPointerExit(const PointerEvent& event) {
    // A press that slid here comes up here: the button it went down on hears the up, not this.
    if (event.lifted) letGo(event.pointerId);
}

void Button::onDisable() {
    holders_.clear();
}

}  // namespace engine
