/*
 * Chooses where the progress store lives from environment variables, with the user database as a
 * last resort for the home directory, and readies that directory. Choosing touches nothing on
 * disk; creating and checking are left to the prepare step, which the ProgressStore constructor
 * runs before it opens progress.db. Failures in either part surface as StoreError.
 */
#include "engine/store/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/store/ProgressStore.h"

namespace engine {
namespace {

// A variable set to an empty string counts as unset, so the caller moves on to its next source
// instead of building a path from nothing.
const char* nonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path homeDirectory() {
    if (const char* home = nonEmptyVariable("HOME")) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    throw StoreError("cannot find a data directory: HOME is not set; set SIDESLIP_DATA_DIR");
}

StoreError directoryError(const std::filesystem::path& directory, const std::string& what,
                          const std::string& reason) {
    return StoreError("cannot " + what + " the progress store directory '" + directory.string() +
                      "': " + reason);
}

}  // namespace

std::filesystem::path defaultDataDirectory() {
    if (const char* explicitDirectory = nonEmptyVariable("SIDESLIP_DATA_DIR")) {
        return explicitDirectory;
    }
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (const char* xdg = nonEmptyVariable("XDG_DATA_HOME");
        xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "sideslip";
    }
    // With HOME=/home/player and neither variable above usable, this gives
    // /home/player/.local/share/sideslip.
    return homeDirectory() / ".local" / "share" / "sideslip";
}

const std::filesystem::path& prepareDataDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) throw directoryError(directory, "create", error.message());
    if (!std::filesystem::is_directory(directory, error)) {
        throw directoryError(directory, "use", "it is not a directory");
    }
    // The journal needs new files beside the store, so the directory itself must be writable.
    if (access(directory.c_str(), W_OK | X_OK) != 0) {
        throw directoryError(directory, "write to", std::strerror(errno));
    }
    // This is the caller's own object, not a copy, so the result is valid only while the argument
    // lives.
    return directory;
}

}  // namespace engine
