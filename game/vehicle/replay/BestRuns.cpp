/*
 * Keeps one replay per level in the progress store's folder and replaces it only with a run of
 * more coins. load throws on a file it cannot accept; watchable turns that into false, and offer
 * into permission to overwrite. Without a current store there is no path, so nothing loads and
 * offers are declined.
 */
#include "game/vehicle/replay/BestRuns.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/ProgressStore.h"
#include "game/vehicle/replay/RunFile.h"

namespace game::BestRuns {

std::optional<std::filesystem::path> file(int level) {
    if (!engine::ProgressStore::hasCurrent()) return std::nullopt;
    return engine::ProgressStore::current().filePath().parent_path() /
           ("best-run-level" + std::to_string(level) + ".replay");
}

std::optional<RunRecording> load(int level) {
    const auto path = file(level);
    std::error_code error;
    // The error_code overload does not throw; a failed lookup counts as no replay.
    if (!path || !std::filesystem::exists(*path, error)) return std::nullopt;
    const std::string name = path->string();
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) throw RunFileError(name + ": cannot be read");
    RunRecording run = RunFile::decode(bytes.str(), name);
    // Catches a replay stored under another level's file name.
    if (run.level != level)
        throw RunFileError(name + ": holds a run of level " + std::to_string(run.level));
    if (std::string refusal = RunFile::replayRefusal(run, name); !refusal.empty())
        throw RunFileError(refusal);
    return run;
}

bool watchable(int level) {
    try {
        return load(level).has_value();
    } catch (const RunFileError&) {
        return false;
    }
}

bool offer(const RunRecording& run) {
    const auto path = file(run.level);
    if (!path) return false;
    try {
        // A tie keeps the older run: against a kept 120 coins, 120 is declined and 121 is written.
        if (const auto kept = load(run.level); kept && kept->coins >= run.coins) return false;
    } catch (const RunFileError& e) {
        engine::Log::warning(std::string(e.what()) + "; the new run replaces it");
    }
    if (const auto problem = engine::writeFileAtomically(*path, RunFile::encode(run))) {
        engine::Log::error("the best run of level " + std::to_string(run.level) +
                           " was not kept: " + *problem);
        return false;
    }
    return true;
}

}  // namespace game::BestRuns
