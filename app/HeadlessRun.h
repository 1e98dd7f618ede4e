#pragma once
#include "app/CommandLine.h"

namespace app {

// Opens the progress store, loads the play scene and runs the frame loop without a window,
// driving frames at the chosen rate; prints a one-line summary. Returns the exit status.
int runHeadless(const Options& options);

// Frames a headless run plays when the command line names none.
inline constexpr long defaultHeadlessFrames = 600;

}  // namespace app
