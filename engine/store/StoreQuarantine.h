#pragma once
// Keeps a broken store file for inspection instead of overwriting it. Internal to the store.
#include <filesystem>

namespace engine {

// Renames `file` with its -wal, -shm and -journal companions to `<file>.corrupt-YYYYMMDD-HHMMSS`
// (plus
// "-2", "-3", ... when that name is taken) and returns the new name of the main file. Throws
// StoreError when a file cannot be moved; nothing is ever deleted.
std::filesystem::path moveStoreAside(const std::filesystem::path& file);

}  // namespace engine
