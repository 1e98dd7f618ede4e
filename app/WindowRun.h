#pragma once
#include "app/CommandLine.h"

namespace app {

// Opens the window, boots through the start scene and plays the play scene of the scene list
// (the drift pad with the player car, the chase camera and the on-screen controls until the
// menu exists) until the window closes, the game quits (escape, through ExitDemo) or the frames
// run out. Addresses go to the system opener. Without a display it runs the headless scripted
// drift instead and prints its summary. Returns the exit status.
int runWindowed(const Options& options);

}  // namespace app
