/*
 * Collects input events in a queue and turns them into the state that stays readable for one
 * frame. The injection methods only append; beginFrame settles the axes, clears the one-frame
 * marks and then applies the queue in order. An event that would hide a change already made in
 * this frame goes back into the queue, along with later ones of the same key, button or touch.
 * Applied mouse and touch changes also record GUI events, and axis ramps its values on the first
 * read of a frame.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/KeyCode.h"

namespace engine {
namespace {

constexpr std::string_view mouseX = "Mouse X";
constexpr std::string_view mouseY = "Mouse Y";

InputAxis keyAxis(std::string name, std::vector<int> positive, std::vector<int> negative) {
    InputAxis axis;
    axis.name = std::move(name);
    axis.positiveKeys = std::move(positive);
    axis.negativeKeys = std::move(negative);
    return axis;
}

// These phases must stay visible for a whole frame, so a touch in one of them accepts no further
// event until the next frame.
bool settled(const Touch& t) {
    return t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended ||
           t.phase == TouchPhase::Canceled;
}

}  // namespace

// Starting axesFrame_ at the current count means the axes take no delta for the frame in which
// this object is created.
InputState::InputState(Runtime& runtime) : runtime_(&runtime), axesFrame_(runtime.frameCount()) {
    axes_.push_back(keyAxis("Horizontal", {'d', KeyCode::rightArrow}, {'a', KeyCode::leftArrow}));
    axes_.push_back(keyAxis("Vertical", {'w', KeyCode::upArrow}, {'s', KeyCode::downArrow}));
}

// Like the other injection calls, this changes nothing readable until the next beginFrame.
void InputState::pressKey(int key) {
    queue_.push_back({EventKind::KeyPress, key, {}, {}});
}
void InputState::releaseKey(int key) {
    queue_.push_back({EventKind::KeyRelease, key, {}, {}});
}
void InputState::mouseMove(Vector2 position) {
    queue_.push_back({EventKind::MouseMove, 0, position, {}});
}
void InputState::mouseDown(int button) {
    queue_.push_back({EventKind::MouseDown, button, {}, {}});
}
void InputState::mouseUp(int button) {
    queue_.push_back({EventKind::MouseUp, button, {}, {}});
}
void InputState::touchBegin(int id, Vector2 position) {
    queue_.push_back({EventKind::TouchBegin, id, position, {}});
}
void InputState::touchMove(int id, Vector2 position) {
    queue_.push_back({EventKind::TouchMove, id, position, {}});
}
void InputState::touchEnd(int id, Vector2 position) {
    queue_.push_back({EventKind::TouchEnd, id, position, {}});
}
void InputState::touchCancel(int id) {
    // A cancel carries no position; applyTouch must not read the empty one stored here.
    queue_.push_back({EventKind::TouchCancel, id, {}, {}});
}
void InputState::setTilt(Vector3 acceleration) {
    queue_.push_back({EventKind::Tilt, 0, {}, acceleration});
}

void InputState::beginFrame() {
    const std::uint64_t frame = runtime_->frameCount();
    // The runtime still holds the previous frame's delta: axes nobody read then catch up now,
    // with the keys held in that frame.
    if (frame > 0) advanceAxes(frame - 1);
    // The old down and up marks must go before events are applied, since press and release refuse
    // a change while the opposite mark is set.
    startFrameState();
    applyQueuedEvents();
    eventsFrame_ = frame;
}

void InputState::startFrameState() {
    keys_.down.clear();
    keys_.up.clear();
    mouse_.down.clear();
    mouse_.up.clear();
    mouseMovement_ = {};
    guiEvents_.clear();
    // Must run before the loop below, which would turn finished touches into Stationary ones that
    // never leave the list.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.movement = {};
    }
}

void InputState::applyQueuedEvents() {
    std::vector<Event> waiting;
    // Once one event of a key, button or touch waits, the later ones of the same must too.
    std::set<std::pair<int, int>> held;  // (channel, code)
    // Key 1, button 1 and touch 1 share a code, so the channel keeps them from holding each other
    // back. Mouse moves and tilt get channel 3, which is never held, because apply always accepts
    // them.
    auto channel = [](EventKind k) {
        switch (k) {
            case EventKind::KeyPress:
            case EventKind::KeyRelease:
                return 0;
            case EventKind::MouseDown:
            case EventKind::MouseUp:
                return 1;
            case EventKind::TouchBegin:
            case EventKind::TouchMove:
            case EventKind::TouchEnd:
            case EventKind::TouchCancel:
                return 2;
            default:
                return 3;
        }
    };
    for (const Event& e : queue_) {
        const std::pair<int, int> id{channel(e.kind), e.code};
        const bool ordered = id.first < 3;
        // Press, release, press of one key in a single batch takes three frames: the release waits
        // for the down mark to clear, and the second press waits behind it. Applied at once, that
        // press would do nothing as the key is still held, and the later release would leave the
        // key up.
        if ((ordered && held.count(id)) || !apply(e)) {
            waiting.push_back(e);
            if (ordered) held.insert(id);
        }
    }
    queue_ = std::move(waiting);
}

bool InputState::apply(const Event& e) {
    switch (e.kind) {
        case EventKind::KeyPress:
            return keys_.press(e.code);
        case EventKind::KeyRelease:
            return keys_.release(e.code);
        case EventKind::MouseDown:
        case EventKind::MouseUp: {
            const bool down = e.kind == EventKind::MouseDown;
            // Read before press or release changes the set; comparing it with down afterwards
            // keeps a repeated press from sending a second GUI event.
            const bool wasHeld = mouse_.held.count(e.code) > 0;
            if (!(down ? mouse_.press(e.code) : mouse_.release(e.code))) return false;
            if (e.code == MouseButton::left && wasHeld != down)
                addGuiEvent(down ? GuiEventType::MouseDown : GuiEventType::MouseUp,
                            Touch::mousePointerId, mousePosition_);
            return true;
        }
        case EventKind::MouseMove: {
            const Vector2 moved = e.position - mousePosition_;
            // Moves add up over the frame while each sends its own drag: x going 10, 14, 11 leaves
            // a movement of 1 but drags of 4 and −3.
            mouseMovement_ += moved;
            mousePosition_ = e.position;
            if (mouse_.held.count(MouseButton::left) && moved != Vector2{})
                addGuiEvent(GuiEventType::MouseDrag, Touch::mousePointerId, e.position, moved);
            return true;
        }
        case EventKind::Tilt:
            acceleration_ = e.tilt;
            return true;
        default:
            return applyTouch(e);
    }
}

bool InputState::applyTouch(const Event& e) {
    Touch* t = findTouch(e.code);
    if (e.kind == EventKind::TouchBegin) {
        // An id reused in the frame its touch ended waits here; by the next frame the old touch
        // has been erased and the new one can begin.
        if (t && settled(*t)) return false;
        if (t) {
            Log::warning("touch " + std::to_string(e.code) + " began again while down; ignored");
            return true;
        }
        touches_.push_back({e.code, e.position, {}, TouchPhase::Began});
        const auto down = std::count_if(touches_.begin(), touches_.end(), [](const Touch& o) {
            return o.phase != TouchPhase::Ended && o.phase != TouchPhase::Canceled;
        });
        // The count includes the touch just added, so only a finger that lands alone is followed.
        // If it lifts while a second finger stays down, neither that one nor a third landing
        // beside it takes over.
        if (guiTouch_ == noTouch && down == 1) {
            guiTouch_ = e.code;
            addGuiEvent(GuiEventType::MouseDown, e.code, e.position);
        }
        return true;
    }
    if (!t) {
        Log::warning("touch " + std::to_string(e.code) + " changed without beginning; ignored");
        return true;
    }
    if (settled(*t)) return false;
    const bool followed = e.code == guiTouch_;
    switch (e.kind) {
        case EventKind::TouchMove:
            t->phase = TouchPhase::Moved;
            break;
        case EventKind::TouchEnd:
            t->phase = TouchPhase::Ended;
            break;
        // Only TouchCancel gets here, as TouchBegin has returned above.
        default:
            t->phase = TouchPhase::Canceled;
            if (followed) {
                addGuiEvent(GuiEventType::MouseUp, e.code, t->position);
                guiTouch_ = noTouch;
            }
            return true;  // a canceled touch keeps its last position
    }
    // Several moves in one frame merge into one Moved touch whose movement is their sum; a
    // following end adds its own step too.
    const Vector2 moved = e.position - t->position;
    t->movement += moved;
    t->position = e.position;
    // The final step is not sent as a drag; the MouseUp carries the end position instead.
    if (followed && e.kind == EventKind::TouchEnd) {
        addGuiEvent(GuiEventType::MouseUp, e.code, e.position);
        guiTouch_ = noTouch;
    } else if (followed && moved != Vector2{}) {
        addGuiEvent(GuiEventType::MouseDrag, e.code, e.position, moved);
    }
    return true;
}

void InputState::addGuiEvent(GuiEventType type, int pointerId, Vector2 position, Vector2 delta) {
    guiEvents_.push_back({type, pointerId, position, delta});
}

void InputState::guiEvents(std::vector<GuiEvent>& events) {
    // Appends without clearing, so a second call in the same frame delivers the same events again.
    events.insert(events.end(), guiEvents_.begin(), guiEvents_.end());
}

bool InputState::Buttons::press(int code) {
    // With release testing the opposite set, this ensures that no code is both down and up in one
    // frame.
    if (up.count(code)) return false;
    // A press of a key already held is accepted without effect, so key repeat raises no new down
    // mark.
    if (held.insert(code).second) down.insert(code);
    return true;
}

bool InputState::Buttons::release(int code) {
    if (down.count(code)) return false;
    if (held.erase(code)) up.insert(code);
    return true;
}

Touch* InputState::findTouch(int id) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    // Points into touches_, so it is valid only until a touch is added or erased.
    return it == touches_.end() ? nullptr : &*it;
}

std::vector<Touch> InputState::pointers() const {
    std::vector<Touch> all = touches_;
    const int left = MouseButton::left;
    // In the frame of release the button is no longer held, so the up mark is needed to report
    // Ended.
    if (mouseButton(left) || mouseButtonUp(left)) {
        TouchPhase phase = TouchPhase::Stationary;
        if (mouseButtonDown(left)) {
            phase = TouchPhase::Began;
        } else if (mouseButtonUp(left)) {
            phase = TouchPhase::Ended;
        } else if (mouseMovement_ != Vector2{}) {
            phase = TouchPhase::Moved;
        }
        all.push_back({Touch::mousePointerId, mousePosition_, mouseMovement_, phase});
    }
    return all;
}

// ---- axes -----------------------------------------------------------------------------------

void InputState::advanceAxes(std::uint64_t frame) {
    // Both axis and beginFrame may ask for the same frame; the first call advances and later ones
    // return, so reading an axis twice does not ramp it twice.
    if (axesFrame_ >= frame) return;
    axesFrame_ = frame;
    const float seconds = runtime_->unscaledDeltaTime();
    for (InputAxis& a : axes_) a.advance(a.target(keys_.held), seconds);
}

const InputAxis* InputState::findAxis(std::string_view name) const {
    for (const InputAxis& a : axes_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// The axis list is filled only in the constructor, so the returned reference lasts as long as this
// object.
InputAxis& InputState::axisSettings(std::string_view name) {
    for (InputAxis& a : axes_) {
        if (a.name == name) return a;
    }
    throw std::invalid_argument("input axis \"" + std::string(name) + "\" is not set up");
}

float InputState::axis(std::string_view name) {
    // Reads after this frame's input was taken advance the ramp by this frame's delta, once.
    if (eventsFrame_ == runtime_->frameCount()) advanceAxes(eventsFrame_);
    if (name == mouseX || name == mouseY) return axisRaw(name);
    return axisSettings(name).value;
}

float InputState::axisRaw(std::string_view name) const {
    // Not limited to −1..1: 25 pixels of movement give 2.5.
    if (name == mouseX) return mouseMovement_.x * mouseAxisSensitivity;
    if (name == mouseY) return mouseMovement_.y * mouseAxisSensitivity;
    if (const InputAxis* a = findAxis(name)) return a->target(keys_.held);
    throw std::invalid_argument("input axis \"" + std::string(name) + "\" is not set up");
}

}  // namespace engine
