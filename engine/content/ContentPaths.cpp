/*
 * Looks up the content directory afresh on each call and joins checked relative names onto it, so
 * a changed setting applies from the next path built.
 */
#include "engine/content/ContentPaths.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/content/ContentError.h"

namespace engine {
namespace {

std::optional<std::filesystem::path>& chosenDirectory() {
    static std::optional<std::filesystem::path> chosen;
    return chosen;
}

// The check comes before any joining because joining an absolute path with / would discard the
// content directory.
std::filesystem::path checkedRelative(std::string_view relative) {
    const std::filesystem::path path{std::string(relative)};
    // On Windows "C:x" and "\x" do not count as absolute, hence the separate root name and root
    // directory tests.
    bool escapes =
        relative.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory();
    // Whole steps are compared: "a..b" passes, "a/../b" is refused.
    for (const auto& part : path) escapes = escapes || part == "..";
    if (escapes)
        throw ContentError(std::string(relative), "",
                           "a relative path inside the content directory");
    return path;
}

}  // namespace

std::filesystem::path contentDirectory() {
    if (chosenDirectory()) return *chosenDirectory();
    // An empty variable counts as unset.
    if (const char* fromEnvironment = std::getenv("SIDESLIP_CONTENT_DIR");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
#ifdef SIDESLIP_CONTENT_DIR
    return SIDESLIP_CONTENT_DIR;
#else
    return "content";
#endif
}

void setContentDirectory(std::filesystem::path directory) {
    chosenDirectory() = std::move(directory);
}

void resetContentDirectory() {
    chosenDirectory().reset();
}

std::filesystem::path contentPath(std::string_view relative) {
    return contentDirectory() / checkedRelative(relative);
}

std::filesystem::path resourcePath(std::string_view resource) {
    std::filesystem::path path = contentDirectory() / "resources" / checkedRelative(resource);
    // += extends the last step, where /= would start a new one.
    path += ".json";
    return path;
}

}  // namespace engine
