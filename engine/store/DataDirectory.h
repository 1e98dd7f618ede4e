#pragma once
// Where the store lives. Internal to the store; defaultDataDirectory() is in ProgressStore.h.
#include <filesystem>

namespace engine {

// Creates the directory if needed and checks that files can be made in it; returns it. Throws
// StoreError naming the path and the reason otherwise.
const std::filesystem::path& prepareDataDirectory(const std::filesystem::path& directory);

}  // namespace engine
