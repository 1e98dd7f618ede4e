#pragma once
// Files written whole or not at all, for data kept beside the progress store (a level's best
// run): a reader, or the next start after a crash or power loss, finds the old contents or the
// new, never a part.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a temporary file beside `path`, syncs it, renames it over `path` and syncs
// the directory. Returns what went wrong, naming the file, or nothing; on failure the old file
// is left as it was and the temporary file is removed.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes);

}  // namespace engine
