#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it when
// this goes: where a run that must not touch the player's progress keeps its store.
#include <filesystem>

namespace app {

class ScratchDirectory {
public:
    // Throws std::filesystem::filesystem_error when no directory can be made.
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace app
