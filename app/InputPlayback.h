#pragma once
// Plays a step's fingers and keys into the input state frame by frame, so the event system's
// real routing decides what each touch does. Every finger has its own touch id; a widget is
// found when its finger goes down (at the centre of its rect), so a step can touch what an
// earlier frame of the same step opened.
//
// Timing, in frames from the step's first frame (at `startFrame` of each action):
//   tap    down, up the next frame
//   hold   down for `frames` frames, up on the frame after
//   drag   down, `frames` frames moving in equal parts to the end point, up on the frame after
//   key    down for `frames` frames, up on the frame after
#include <cstdint>
#include <vector>

#include "app/Scenario.h"
#include "engine/core/Vector3.h"

namespace engine {
class Runtime;
class InputState;
}  // namespace engine

namespace app {

class InputPlayback {
public:
    InputPlayback(engine::Runtime& runtime, const std::vector<InputAction>& actions);

    // Frames the step runs: up to and including the frame of its last event.
    std::int64_t frameCount() const { return frameCount_; }
    // Queues the events of frame `frame` (0-based); call it before running that frame. A
    // widget that cannot be touched is a StepFailure.
    void apply(std::int64_t frame);

private:
    struct Finger {
        const InputAction* action;
        int firstTouchId;
        std::vector<engine::Vector2> down;  // px, where each of its touches went down
        engine::Vector2 dragEnd;            // px
    };

    void press(Finger& finger);
    void lift(Finger& finger);

    engine::Runtime* runtime_;
    engine::InputState* input_;
    std::vector<Finger> fingers_;
    std::int64_t frameCount_ = 0;
};

}  // namespace app
