/*
 * Keeps the set of pointers holding a button and turns its changes into events. The first id to
 * enter holders_ puts the button on the runtime's HeldButtons list and fires onHeldChanged with
 * true; the last to leave takes it off and fires false. That shared list is how a button a finger
 * slides onto finds the one to take the press from.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/HeldButtons.h"

namespace engine {

bool Button::heldBy(int pointerId) const {
    return std::find(holders_.begin(), holders_.end(), pointerId) != holders_.end();
}

void Button::hold(int pointerId) {
    // A second entry for the same id would outlive letGo, which erases one, and leave the button
    // held.
    if (heldBy(pointerId)) return;
    holders_.push_back(pointerId);
    if (holders_.size() == 1) {
        sceneObject().runtime().service<HeldButtons>().add(*this);
        onHeldChanged.fire(true);
    }
}

void Button::letGo(int pointerId) {
    const auto it = std::find(holders_.begin(), holders_.end(), pointerId);
    // The up goes to the button first pressed, even after its press slid to another. Its id is
    // gone by then, so nothing fires twice.
    if (it == holders_.end()) return;
    holders_.erase(it);
    if (holders_.empty()) {
        forget();
        onHeldChanged.fire(false);
    }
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

void Button::forget() {
    if (auto* held = sceneObject().runtime().findService<HeldButtons>()) held->remove(*this);
}

void Button::onPointerEnter(const PointerEvent& event) {
    if (!takesSlides || heldBy(event.pointerId)) return;
    const auto* held = sceneObject().runtime().findService<HeldButtons>();
    if (!held) return;
    Button* from = nullptr;
    for (Button* other : held->buttons()) {
        if (other != this && other->takesSlides && other->heldBy(event.pointerId) &&
            other->sceneObject().activeInHierarchy()) {
            from = other;
            break;
        }
    }
    if (!from) return;
    from->letGo(event.pointerId);
    hold(event.pointerId);
}

void Button::onPointerExit(const PointerEvent& event) {
    // A press that slid here comes up here: the button it went down on hears the up, not this.
    if (event.lifted) letGo(event.pointerId);
}

void Button::onDisable() {
    if (!holders_.empty()) forget();
    holders_.clear();
}

void Button::onDestroy() {
    forget();
}

}  // namespace engine
