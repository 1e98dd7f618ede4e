#pragma once
// Where content lives. The content directory is the one set with setContentDirectory, else
// $SIDESLIP_CONTENT_DIR, else the build's own content folder (SIDESLIP_CONTENT_DIR at compile
// time), else "content" relative to the working directory.
//
// Paths named by content or by the game's code are relative and stay inside the content
// directory: an absolute path or a ".." step is refused with a ContentError.
#include <filesystem>
#include <string_view>

namespace engine {

std::filesystem::path contentDirectory();
void setContentDirectory(std::filesystem::path directory);
// Back to the default lookup (environment, then build setting).
void resetContentDirectory();

// <content>/<relative>, e.g. contentPath("tracks/test_track.json").
std::filesystem::path contentPath(std::string_view relative);
// A resource of the game's design: resourcePath("Vexa Assets/Vexa_Settings") is
// <content>/resources/Vexa Assets/Vexa_Settings.json.
std::filesystem::path resourcePath(std::string_view resource);

}  // namespace engine
