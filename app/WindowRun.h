#pragma once
#include "app/CommandLine.h"

namespace app {

// Opens the window and plays the play scene of the scene list (the start scene: menu, garage,
// level selection) until the window closes, the game quits (escape, through ExitDemo) or the
// frames run out. On a first start (no quality stored) it first draws the quality probe for
// about two seconds and starts at the quality the machine affords (FirstRunQuality.h). Addresses go to the system opener. Without a display it runs the headless scripted
// drift instead and prints its summary. Returns the exit status.
int runWindowed(const Options& options);

}  // namespace app
