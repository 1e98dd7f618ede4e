#pragma once
#include "app/CommandLine.h"

namespace engine {
class ProgressStore;
class Runtime;
}  // namespace engine

namespace app {

// Installs the simulated ad and analytics services in `runtime`: the settings of --services
// (or the content's services.json), the --seed, and analytics lines in the store's directory.
// On a bad settings file prints the reason (file, member, what was expected) and returns false;
// the caller exits with 1.
bool installServices(engine::Runtime& runtime, const Options& options,
                     const engine::ProgressStore& store);

}  // namespace app
