#include "game/level/ControlFingers.h"

#include <utility>

namespace game {
namespace {

constexpr float fullOn = 0.99f;   // a target above this holds the control for good
constexpr float fullOff = 0.01f;  // a target below this lifts it for good

}  // namespace

ControlFingers::ControlFingers(engine::Runtime& runtime, Names names, int firstPointerId)
    : pointers_(runtime), names_(std::move(names)), firstPointerId_(firstPointerId) {}

const std::string& ControlFingers::name(Control control) const {
    switch (control) {
        case Control::Gas:
            return names_.gas;
        case Control::Brake:
            return names_.brake;
        case Control::Left:
            return names_.left;
        case Control::Right:
            return names_.right;
        case Control::Handbrake:
            break;
    }
    return names_.handbrake;
}

bool ControlFingers::held(Control control) const {
    return pointers_.isDown(pointer(control));
}

void ControlFingers::hold(Control control, bool down) {
    if (down == held(control)) return;
    if (!down) {
        pointers_.release(pointer(control));
        return;
    }
    // A control that is hidden (the level has ended, the scheme has no such button) cannot
    // be pressed; it is tried again on the next call.
    if (const auto centre = pointers_.findCentre(name(control)))
        pointers_.pressAt(*centre, pointer(control));
}

void ControlFingers::track(Control control, float current, float target) {
    if (target >= fullOn) {
        hold(control, true);
    } else if (target <= fullOff) {
        hold(control, false);
    } else {
        hold(control, current < target);
    }
}

void ControlFingers::steer(float current, float target) {
    // Only the side the target lies on is ever held; near the target it is let go and caught
    // again, so the value hovers round it.
    const bool right = target > fullOff && (current < target || target >= fullOn);
    const bool left = target < -fullOff && (current > target || target <= -fullOn);
    hold(Control::Right, right);
    hold(Control::Left, left);
}

void ControlFingers::liftAll() {
    for (std::size_t i = 0; i < controlCount; ++i) hold(static_cast<Control>(i), false);
}

}  // namespace game
