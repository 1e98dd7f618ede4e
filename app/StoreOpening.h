#pragma once
#include <memory>

#include "app/CommandLine.h"
#include "engine/store/ProgressStore.h"

namespace app {

// Opens the progress store in --data-dir (or the default data directory) and makes it the
// current one. On failure prints the reason and returns nothing; the caller exits with 1.
std::unique_ptr<engine::ProgressStore> openProgressStore(const Options& options);

}  // namespace app
