#pragma once
// What every fuzz target shares: a scratch directory of its own (removed at exit), a content
// directory that shows the shipped content with a folder "fuzz/" for the input, and a quiet log.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

class FuzzScratch {
public:
    // Made on first use; sets the content directory and mutes the log.
    static FuzzScratch& get();

    const std::filesystem::path& directory() const { return directory_; }
    // Writes the input to <content>/fuzz/<name> and returns its full path; the content
    // relative name is "fuzz/<name>".
    std::filesystem::path writeContent(std::string_view name, const std::uint8_t* data,
                                       std::size_t size) const;
    // An empty directory for a store, fresh for each input.
    std::filesystem::path freshDirectory(std::string_view name) const;

    static std::string_view text(const std::uint8_t* data, std::size_t size) {
        return {reinterpret_cast<const char*>(data), size};
    }

private:
    FuzzScratch();
    std::filesystem::path directory_;
    std::filesystem::path content_;
};

}  // namespace fuzz
