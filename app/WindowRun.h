#pragma once
#include <functional>
#include <optional>

#include "app/CommandLine.h"

namespace engine {
class Runtime;
}

namespace app {

// Calls into a window run, for tests: before each frame's events are taken (a test pushes SDL
// events there) and after each frame, with the frame's number from 0. With `frameSeconds` set,
// every frame lasts that long in game time however long it took to draw, so a run repeats.
struct WindowRunHooks {
    std::function<void(engine::Runtime&, long frame)> beforeFrame;
    std::function<void(engine::Runtime&, long frame)> afterFrame;
    std::optional<double> frameSeconds;
};

// Opens the window and plays the play scene of the scene list (the start scene: menu, garage,
// level selection) until the window closes, the game quits (escape, through ExitDemo) or the
// frames run out. On a first start (no quality stored) it first draws the quality probe for
// about two seconds and starts at the quality the machine affords (FirstRunQuality.h). A car is
// driven from the keyboard on a machine without a touch screen, else with the on-screen
// controls, unless --keyboard or --touch says (see ControllerChoice.h). Addresses go to the
// system opener. Without a display it plays level 1 headless on a fresh data directory instead
// (runAutoplayDemo) and prints its summary. Returns the exit status.
int runWindowed(const Options& options, const WindowRunHooks& hooks = {});

}  // namespace app
