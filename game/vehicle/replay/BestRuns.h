#pragma once
// Each level's best run, kept beside the progress store in the data directory as
// best-run-level<k>.replay (RunFile): the run that banked the most coins in that level on this
// build. Watching it and racing its ghost replay it exactly.
#include <filesystem>
#include <optional>

#include "game/vehicle/replay/RunRecording.h"

namespace game::BestRuns {

// The file of level `level` beside the open progress store; nothing when no store is open.
std::optional<std::filesystem::path> file(int level);

// The level's best run. Nothing when none is kept; a kept file that is damaged, another level's
// or from another build throws RunFileError saying so.
std::optional<RunRecording> load(int level);

// Whether the level has a best run this build can replay.
bool watchable(int level);

// Keeps `run` as its level's best when it banked more coins than the one kept, or when the one
// kept cannot be replayed. Written whole or not at all; a failed write is logged as an error and
// leaves the kept file. Returns whether `run` is now the best.
bool offer(const RunRecording& run);

}  // namespace game::BestRuns
