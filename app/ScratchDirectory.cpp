/*
 * Creates a uniquely named directory on construction and deletes it with its contents on
 * destruction.
 */
#include "app/ScratchDirectory.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace app {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sideslip-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make a scratch directory", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // Taking an error_code keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace app
