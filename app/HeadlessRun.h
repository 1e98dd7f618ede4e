#pragma once
#include "app/CommandLine.h"

namespace engine {
class ProgressStore;
class Runtime;
}  // namespace engine

namespace app {

// Opens the progress store, loads the play scene and runs the frame loop without a window,
// driving frames at the chosen rate; prints a one-line summary. Returns the exit status.
int runHeadless(const Options& options);

// Installs the run's services, registers the scene list and loads the play scene on a fresh
// runtime; on failure prints why and returns false (the run exits 1).
bool bootHeadless(engine::Runtime& runtime, const Options& options,
                  const engine::ProgressStore& store);

// Frames a headless run plays when the command line names none.
inline constexpr long defaultHeadlessFrames = 600;

}  // namespace app
