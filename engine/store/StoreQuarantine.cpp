/*
 * Renames a rejected store and its companion files to one shared new name in the same directory,
 * which keeps the old data and frees the path for a fresh store. The name is settled for the whole
 * set before anything moves. A failed rename throws StoreError and ends the sequence, leaving
 * files already moved under their new names.
 */
#include "engine/store/StoreQuarantine.h"

#include <ctime>
#include <string>
#include <system_error>

#include "engine/store/ProgressStore.h"

namespace engine {
namespace {

constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A rename would silently replace an existing file, so a name is free only if its companion names
// are too. symlink_status does not follow links, so a dangling link also counts as taken.
bool nameTaken(const std::filesystem::path& base) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(base, ignored))) return true;
    for (const char* suffix : companionSuffixes) {
        std::filesystem::path companion = base;
        companion += suffix;
        if (std::filesystem::exists(std::filesystem::symlink_status(companion, ignored))) {
            return true;
        }
    }
    return false;
}

std::filesystem::path freeName(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += ".corrupt-" + timeStamp();
    std::filesystem::path candidate = base;
    // Stamps have one-second resolution, so a second move within that second gets "-2", then "-3".
    // Each candidate restarts from the base, so suffixes never pile up.
    for (int counter = 2; nameTaken(candidate); ++counter) {
        candidate = base;
        candidate += '-';
        candidate += std::to_string(counter);
    }
    return candidate;
}

void moveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        throw StoreError("cannot move the broken progress store '" + from.string() +
                         "' aside to '" + to.string() + "': " + error.message());
    }
}

}  // namespace

std::filesystem::path moveStoreAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = freeName(file);
    moveFile(file, aside);
    for (const char* suffix : companionSuffixes) {
        std::filesystem::path companion = file;
        companion += suffix;
        std::error_code ignored;
        if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ignored))) continue;
        std::filesystem::path companionAside = aside;
        companionAside += suffix;
        // A stale journal left beside a fresh file would be replayed into it: it must go too.
        moveFile(companion, companionAside);
    }
    return aside;
}

}  // namespace engine
