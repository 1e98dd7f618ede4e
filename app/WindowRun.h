#pragma once
#include "app/CommandLine.h"

namespace app {

// Opens the window on the play scene of the scene list (the drift pad with the player car, the
// chase camera and the on-screen controls until the menu exists) and runs until the window closes, escape, or the frames run out. Without a display
// it runs the headless scripted drift instead and prints its summary. Returns the exit status.
int runWindowed(const Options& options);

}  // namespace app
