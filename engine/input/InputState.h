#pragma once
// This frame's keys, axes, mouse, touches and tilt. A backend or a test queues events at any
// time; beginFrame (step 1 of the frame) turns what was queued since the last frame into this
// frame's state. Headless runs have no backend: nothing is queued and nothing is held.
//
// Every phase lasts at least one frame: a key pressed and released (or a touch begun, moved and
// ended) between two frames goes down in one frame and up in a later one, so no tap is lost.
//
// It also hands the runtime the frame's GUI pointer events, one per applied change of the
// pointer (see GuiEvent): several in a frame when several moves arrived since the last one.
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/GuiEvent.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputAxis.h"
#include "engine/input/Touch.h"

namespace engine {

class InputState : public RuntimeService {
public:
    static constexpr float mouseAxisSensitivity = 0.1f;  // axis units per pixel of movement

    explicit InputState(Runtime& runtime);

    // Injection, for backends and tests. Positions are pixels, origin bottom left, y up.
    void pressKey(int key);
    void releaseKey(int key);
    void mouseMove(Vector2 position);
    void mouseDown(int button);
    void mouseUp(int button);
    void touchBegin(int id, Vector2 position);
    void touchMove(int id, Vector2 position);
    void touchEnd(int id, Vector2 position);
    void touchCancel(int id);
    void setTilt(Vector3 acceleration);

    // Keys: held, went down this frame, went up this frame.
    bool key(int key) const { return keys_.held.count(key) > 0; }
    bool keyDown(int key) const { return keys_.down.count(key) > 0; }
    bool keyUp(int key) const { return keys_.up.count(key) > 0; }

    // "Horizontal", "Vertical" (ramped, from keys) and "Mouse X", "Mouse Y" (mouse movement).
    // An unknown name throws std::invalid_argument.
    float axis(std::string_view name);
    float axisRaw(std::string_view name) const;
    InputAxis& axisSettings(std::string_view name);

    // Touches of this frame in the order they began; ended and canceled ones for one frame.
    const std::vector<Touch>& touches() const { return touches_; }
    // The touches, then the mouse as pointer `Touch::mousePointerId` while its left button is
    // down (and in the frame it comes up).
    std::vector<Touch> pointers() const;

    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseMovement() const { return mouseMovement_; }
    bool mouseButton(int button) const { return mouse_.held.count(button) > 0; }
    bool mouseButtonDown(int button) const { return mouse_.down.count(button) > 0; }
    bool mouseButtonUp(int button) const { return mouse_.up.count(button) > 0; }

    // Device acceleration in g; x is the sideways axis of the held phone.
    Vector3 acceleration() const { return acceleration_; }

    void beginFrame() override;
    void guiEvents(std::vector<GuiEvent>& events) override;

private:
    enum class EventKind {
        KeyPress,
        KeyRelease,
        MouseMove,
        MouseDown,
        MouseUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        Tilt
    };
    struct Event {
        EventKind kind;
        int code = 0;  // key, button or touch id
        Vector2 position;
        Vector3 tilt;
    };
    struct Buttons {
        std::set<int> held, down, up;
        // False when the change must wait for the next frame (it would hide this frame's).
        bool press(int code);
        bool release(int code);
    };

    void startFrameState();
    void applyQueuedEvents();
    bool apply(const Event& event);  // false: keep it for the next frame
    bool applyTouch(const Event& event);
    Touch* findTouch(int id);
    void addGuiEvent(GuiEventType type, int pointerId, Vector2 position, Vector2 delta = {});
    const InputAxis* findAxis(std::string_view name) const;
    // Gives the axes the clock of `frame` once (the runtime's unscaled delta at the call).
    void advanceAxes(std::uint64_t frame);

    Runtime* runtime_;
    std::vector<Event> queue_;
    Buttons keys_;
    Buttons mouse_;
    Vector2 mousePosition_;
    Vector2 mouseMovement_;
    std::vector<Touch> touches_;
    Vector3 acceleration_;
    std::vector<InputAxis> axes_;
    std::vector<GuiEvent> guiEvents_;  // this frame's, in arrival order
    static constexpr int noTouch = -2;
    int guiTouch_ = noTouch;         // the finger the GUI events follow
    std::uint64_t eventsFrame_ = 0;  // frame whose events beginFrame applied
    std::uint64_t axesFrame_ = 0;    // last frame whose delta the axes have had
};

}  // namespace engine
