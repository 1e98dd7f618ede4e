/*
 * Two lookups shared by code that handles a scenario: when an input action is over, and what a
 * step is called in messages and in the file.
 */
#include "app/Scenario.h"

namespace app {

std::int64_t lastFrameOf(const InputAction& action) {
    switch (action.kind) {
        // A tap lifts one frame after it lands. A drag needs one frame more than its movement: 30
        // frames from frame 0 end on 31, a hold's on 30.
        case InputAction::Kind::Tap:
            return action.startFrame + 1;
        case InputAction::Kind::Drag:
            return action.startFrame + action.frames + 1;
        default:
            return action.startFrame + action.frames;
    }
}

const char* stepKindName(ScenarioStep::Kind kind) {
    switch (kind) {
        case ScenarioStep::Kind::Tap:
            return "tap";
        case ScenarioStep::Kind::Hold:
            return "hold";
        case ScenarioStep::Kind::Drag:
            return "drag";
        case ScenarioStep::Kind::Key:
            return "key";
        case ScenarioStep::Kind::Wait:
            return "wait";
        case ScenarioStep::Kind::Until:
            return "until";
        case ScenarioStep::Kind::Expect:
            return "expect";
        case ScenarioStep::Kind::Set:
            return "set";
        case ScenarioStep::Kind::Autoplay:
            return "autoplay";
    }
    return "step";
}

}  // namespace app
