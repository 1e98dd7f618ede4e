#pragma once
#include "app/CommandLine.h"

namespace app {

// Runs a scripted drive headless (the drift on the drift pad), prints its figures and, with
// --report, writes them as JSON; with --wav, writes what it sounded like. Returns the exit
// status: 0 when the drive ran, 1 when its content could not be loaded or a file could not be
// written.
int runTestDrive(const Options& options);

}  // namespace app
