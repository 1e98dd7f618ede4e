#pragma once
// Routes pointers (each touch by id, and the mouse) to widgets in step 5 of the frame.
//
// A pointer going down hits the topmost graphic under it (see Canvas::inDrawOrder and
// UiGraphic); its events go to the nearest object from that graphic upwards that has an active
// pointer handler, and stay with that object until the pointer comes up, wherever the pointer
// moves. A hit graphic with no handler above it swallows the pointer.
// Drag starts once the pointer is dragThreshold px from where it went down; end of drag is
// sent only after a drag, so a touch lifted where it went down gets up (and click) only.
// A canvas makes the runtime's event system; tests may also ask for it directly.
#include <map>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class InputState;
class UiGraphic;
struct Touch;

class EventSystem : public RuntimeService {
public:
    float dragThreshold = 5;  // px from the press point before a drag begins

    explicit EventSystem(Runtime& runtime);

    // The topmost graphic that takes pointers at a screen point (px), or nullptr.
    UiGraphic* raycast(Vector2 pixels) const;
    // The object whose handlers take the events of a press at that point, or nullptr.
    SceneObject* handlerObjectAt(Vector2 pixels) const;
    // The object a pointer is down on, or nullptr (up, or down on nothing).
    SceneObject* pressedObject(int pointerId) const;
    bool dragging(int pointerId) const;

    void uiEvents() override;
    void sceneUnloading() override { pointers_.clear(); }

private:
    struct Pointer {
        Ref<SceneObject> target;
        Ref<SceneObject> hovered;  // the handler object the pointer is over
        Vector2 pressPosition;     // px
        Vector2 position;          // px, as last seen
        bool dragging = false;
    };
    enum class Kind { Down, Up, Click, Drag, EndDrag, Enter, Exit };

    void press(const Touch& touch);
    void move(const Touch& touch);
    void release(int pointerId, Vector2 position, Vector2 delta, bool mayClick);
    void hover(int pointerId, Pointer& pointer);
    void send(SceneObject& target, Kind kind, const PointerEvent& event);
    static PointerEvent eventFor(int pointerId, const Pointer& pointer, Vector2 delta);

    Runtime* runtime_;
    InputState* input_;
    std::map<int, Pointer> pointers_;  // pointers that are down, by id
};

}  // namespace engine
