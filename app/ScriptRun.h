#pragma once
#include <string>
#include <string_view>

#include "app/CommandLine.h"

namespace engine {
class Runtime;
class ProgressStore;
}  // namespace engine

namespace app {

// `sideslip --headless --script FILE`: reads the scenario, opens the progress store, registers
// the scene list and runs the scenario on it. Returns the exit status: 0 passed or the game
// quit, 1 a failed step or a failure at run time, 2 a scenario that cannot be run as written.
int runScript(const Options& options);

// What a scripted run prints and its exit status.
struct ScriptOutcome {
    int exitStatus = 0;
    std::string out;  // standard output: the quit note and the summary line
    std::string err;  // standard error: why the run failed
};

// Parses `text` (named `fileName` in messages) and runs it on `runtime`, whose scene list is
// registered, with `store` as the progress store; analytics events are read beside the store.
ScriptOutcome runScenarioText(std::string_view text, const std::string& fileName,
                              engine::Runtime& runtime, engine::ProgressStore& store,
                              double framesPerSecond);

}  // namespace app
