#pragma once
#include <string>

#include "app/CommandLine.h"

namespace app {

// `sideslip --headless --autoplay L [--report FILE] [--plot FILE]`: opens the progress store and
// the services, boots the start scene and plays level L through the menu (Autoplay.h), then
// prints the summary and, with --report, writes it as JSON with the level's drift telemetry
// under "telemetry"; with --plot, draws that telemetry (game/level/DriftPlot.h). Returns the exit
// status: 0 won, 4 lost, 3 the level is locked and the balance does not cover it, 1 a failure at
// run time.
int runAutoplay(const Options& options);

// The play command's fallback without a display: `--autoplay 1` on a fresh data directory (a
// temporary one, removed afterwards), unless the command line names one. Says first, on one
// line, why (`reason`) and where it plays.
int runAutoplayDemo(const Options& options, const std::string& reason);

}  // namespace app
