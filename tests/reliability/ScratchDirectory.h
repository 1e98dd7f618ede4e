#pragma once
// A fresh directory under the temporary directory, removed with everything in it when the
// object goes. Throws std::runtime_error when none can be made.
#include <filesystem>
#include <string>

namespace reliability {

class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace reliability
