/*
 * Replaces a file in one step, so that a reader finds either the old content or the complete new
 * one: the bytes go to a temporary file, are synced, and a rename puts it in the target's place. A
 * failure comes back as a message, success as nullopt.
 */
#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

std::string failure(const std::string& what, const std::filesystem::path& file, int error) {
    return "cannot " + what + " '" + file.string() + "': " + std::strerror(error);
}

// Writes everything, going on after short writes and interruptions.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After a short write the rest goes round again: 4 of 10 bytes written leaves 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes) {
    const std::filesystem::path directory =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Beside the target, because rename() cannot cross file systems; the process id keeps two
    // processes from sharing a name.
    const std::filesystem::path temporary =
        path.string() + ".tmp-" + std::to_string(static_cast<long>(::getpid()));
    // O_NOFOLLOW: a link planted at the temporary name is not written through.
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) return failure("create", temporary, errno);
    std::optional<std::string> problem;
    if (!writeAll(descriptor, bytes)) {
        problem = failure("write", temporary, errno);
    } else if (::fsync(descriptor) != 0) {
        problem = failure("sync", temporary, errno);
    }
    // Closed in either case, but the first error is the one reported.
    if (::close(descriptor) != 0 && !problem) problem = failure("close", temporary, errno);
    if (!problem && ::rename(temporary.c_str(), path.c_str()) != 0)
        problem = failure("replace", path, errno);
    if (problem) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return problem;
    }
    // The rename is durable once the directory entry is.
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so an error from here on means only that the rename may
    // not survive a crash.
    if (folder < 0) return failure("open the directory of", path, errno);
    const bool synced = ::fsync(folder) == 0;
    // Saved because close() may change errno.
    const int syncError = errno;
    ::close(folder);
    if (!synced) return failure("sync the directory of", path, syncError);
    return std::nullopt;
}

}  // namespace engine
