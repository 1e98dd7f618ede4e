/*
 * Turns each frame's pointers into handler callbacks, with one Pointer record for each pointer
 * that is down. uiEvents first lets go of records whose pointer is missing, then passes each touch
 * to press, move or release by its phase. press fixes the target through a raycast and an upward
 * search for a handler, move updates hover and drag in the record, and release erases it and sends
 * the closing events. Delivery goes through send, whose handlers may change the scene or the
 * records, so release tests its Refs again before each further event.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/Touch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// An object whose handlers are all switched off does not count, so the search in handlerObjectAt
// goes on to its parent.
bool hasActiveHandler(const SceneObject& object) {
    for (const auto& c : object.components()) {
        if (dynamic_cast<PointerHandler*>(c.get()) && c->activeAndEnabled()) return true;
    }
    return false;
}

const char* callbackName(int kind) {
    // Indexed by the value of Kind, so the names must stay in the order of its enumerators.
    static const char* const names[] = {"onPointerDown", "onPointerUp", "onPointerClick",
                                        "onDrag",        "onEndDrag",   "onPointerEnter",
                                        "onPointerExit"};
    return names[kind];
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime)
    : runtime_(&runtime), input_(&runtime.service<InputState>()) {}

UiGraphic* EventSystem::raycast(Vector2 pixels) const {
    const std::vector<Canvas*> canvases = Canvas::inDrawOrder(*runtime_);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<UiGraphic*>& graphics = (*c)->graphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            // Such a graphic lets the pointer through to whatever lies below it, unlike a hit
            // graphic without a handler.
            if (!(*g)->raycastTarget) continue;
            const UiRect* rect = (*g)->rect();
            if (rect && rect->containsScreenPoint(pixels)) return *g;
        }
    }
    return nullptr;
}

SceneObject* EventSystem::handlerObjectAt(Vector2 pixels) const {
    const UiGraphic* hit = raycast(pixels);
    if (!hit) return nullptr;
    for (SceneObject* o = &hit->sceneObject(); o; o = o->parent()) {
        if (hasActiveHandler(*o)) return o;
        if (o->getComponent<Canvas>()) break;  // handlers beyond the canvas don't see its widgets
    }
    return nullptr;
}

SceneObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.target ? &*it->second.target : nullptr;
}

bool EventSystem::dragging(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.dragging;
}

void EventSystem::uiEvents() {
    const std::vector<Touch> pointers = input_->pointers();
    // A pointer that vanished without coming up (input reset) is let go without a click.
    std::set<int> seen;
    for (const Touch& t : pointers) seen.insert(t.id);
    // The ids are gathered first because release erases from pointers_, which would invalidate the
    // iterator of this loop.
    std::vector<int> vanished;
    for (const auto& [id, pointer] : pointers_) {
        if (!seen.count(id)) vanished.push_back(id);
    }
    for (int id : vanished) release(id, pointers_[id].position, {}, false);

    for (const Touch& t : pointers) {
        switch (t.phase) {
            case TouchPhase::Began:
                press(t);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                move(t);
                break;
            case TouchPhase::Ended:
                // The last position counts as a move, so a finger that jumps and lifts in one
                // frame still updates hover and can start a drag before its up.
                move(t);
                release(t.id, t.position, t.movement, true);
                break;
            case TouchPhase::Canceled:
                release(t.id, t.position, t.movement, false);
                break;
        }
    }
}

void EventSystem::press(const Touch& touch) {
    // A second Began for an id still down closes the old press first, so its target gets an up,
    // without a click, before the record is reused.
    if (pointers_.count(touch.id)) release(touch.id, touch.position, {}, false);
    Pointer& p = pointers_[touch.id];
    p.target = handlerObjectAt(touch.position);
    p.pressPosition = touch.position;
    p.position = touch.position;
    // Hover starts on the target, so a finger that stays there gets no second Enter from the next
    // move.
    p.hovered = p.target;
    if (p.hovered) send(*p.hovered, Kind::Enter, eventFor(touch.id, p, {}));
    if (p.target) send(*p.target, Kind::Down, eventFor(touch.id, p, {}));
}

void EventSystem::hover(int pointerId, Pointer& pointer) {
    // Widgets may move or vanish under a still finger, so this is checked every frame.
    const Ref<SceneObject> now = handlerObjectAt(pointer.position);
    if (now == pointer.hovered && static_cast<bool>(now) == static_cast<bool>(pointer.hovered))
        return;
    const Ref<SceneObject> left = std::exchange(pointer.hovered, now);
    // This Exit does not have lifted set, so a Button keeps its press until the Enter below lets
    // another Button take it over.
    if (left) send(*left, Kind::Exit, eventFor(pointerId, pointer, {}));
    // The exit handlers may have lifted the pointer or reset the runtime's input.
    if (now && pointers_.count(pointerId))
        send(*now, Kind::Enter, eventFor(pointerId, pointer, {}));
}

void EventSystem::move(const Touch& touch) {
    auto it = pointers_.find(touch.id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.position = touch.position;
    hover(touch.id, p);
    // A still finger gets the hover check above but no drag events.
    if (!p.target || touch.movement == Vector2{}) return;
    // Measured straight from the press point, not along the path: with the default threshold,
    // going from (100, 100) to (103, 104) is 5 px and starts a drag. Once set, dragging stays on
    // even if the pointer comes back.
    if (!p.dragging && Vector2::distance(p.position, p.pressPosition) >= dragThreshold) {
        p.dragging = true;
    }
    if (p.dragging) send(*p.target, Kind::Drag, eventFor(touch.id, p, touch.movement));
}

void EventSystem::release(int pointerId, Vector2 position, Vector2 delta, bool mayClick) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // The record is copied and erased before anything is sent, so handlers that clear pointers_
    // cannot pull it away. During the up, pressedObject already gives nullptr for this pointer.
    Pointer p = it->second;
    pointers_.erase(it);
    if (!p.target) return;
    p.position = position;
    const PointerEvent event = eventFor(pointerId, p, delta);
    send(*p.target, Kind::Up, event);
    // The lift point is looked up after the up was delivered, so an up handler that hides the
    // target prevents the click. Objects are compared, not graphics: lifting over another child
    // graphic of the same target still clicks. A drag that ends over its target clicks too, before
    // its end of drag.
    if (mayClick && p.target && handlerObjectAt(position) == &*p.target) {
        send(*p.target, Kind::Click, event);
    }
    if (p.dragging && p.target) send(*p.target, Kind::EndDrag, event);
    if (p.hovered) {
        // The flag tells coming up from sliding off: a Button that took over a press hears no up
        // and lets go on this Exit.
        PointerEvent lifted = event;
        lifted.lifted = true;
        send(*p.hovered, Kind::Exit, lifted);
    }
}

void EventSystem::send(SceneObject& target, Kind kind, const PointerEvent& event) {
    // Handlers may add components or switch objects off while we deliver: take the list first
    // and check each one as its turn comes.
    std::vector<Component*> handlers;
    for (const auto& c : target.components()) {
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.push_back(c.get());
    }
    for (Component* c : handlers) {
        if (!c->activeAndEnabled()) continue;
        auto* handler = dynamic_cast<PointerHandler*>(c);
        runtime_->dispatch(c, callbackName(static_cast<int>(kind)), [&] {
            switch (kind) {
                case Kind::Down:
                    handler->onPointerDown(event);
                    break;
                case Kind::Up:
                    handler->onPointerUp(event);
                    break;
                case Kind::Click:
                    handler->onPointerClick(event);
                    break;
                case Kind::Drag:
                    handler->onDrag(event);
                    break;
                case Kind::EndDrag:
                    handler->onEndDrag(event);
                    break;
                case Kind::Enter:
                    handler->onPointerEnter(event);
                    break;
                case Kind::Exit:
                    handler->onPointerExit(event);
                    break;
            }
        });
    }
}

PointerEvent EventSystem::eventFor(int pointerId, const Pointer& pointer, Vector2 delta) {
    // Position and dragging come from the record, so move and release update it before they build
    // an event.
    return {pointerId, pointer.position, delta, pointer.pressPosition, pointer.dragging};
}

}  // namespace engine
