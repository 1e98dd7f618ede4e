/*
 * Builds one temporary directory per process on the first get() and points the engine's content
 * directory into it. Inputs are written beside links to the shipped content, and an exit handler
 * deletes the whole tree.
 */
#include "fuzz/FuzzScratch.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace fuzz {
namespace {

// Kept outside the instance because the handler is registered inside the constructor, so at exit
// the instance is destroyed before the handler runs.
std::filesystem::path made;

void removeScratch() {
    // The error code overload keeps a failed removal from throwing during exit.
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
}

}  // namespace

FuzzScratch& FuzzScratch::get() {
    static FuzzScratch scratch;
    return scratch;
}

FuzzScratch::FuzzScratch() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sideslip-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = made = pattern;
    std::atexit(removeScratch);
    engine::Log::setEcho(std::getenv("SIDESLIP_FUZZ_LOG") != nullptr);

    // The shipped content, folder by folder, beside the input's own folder.
    content_ = directory_ / "content";
    std::filesystem::create_directories(content_ / "fuzz");
    const std::filesystem::path shipped = SIDESLIP_CONTENT_DIR;
    // Removing the scratch tree deletes these links, not the content they point to.
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        std::filesystem::create_symlink(entry.path(), content_ / entry.path().filename());
    engine::setContentDirectory(content_);
}

std::filesystem::path FuzzScratch::writeContent(std::string_view name, const std::uint8_t* data,
                                                std::size_t size) const {
    const std::filesystem::path file = content_ / "fuzz" / name;
    // Truncating keeps the tail of a longer earlier input out of this one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

std::filesystem::path FuzzScratch::freshDirectory(std::string_view name) const {
    const std::filesystem::path fresh = directory_ / name;
    std::filesystem::remove_all(fresh);
    std::filesystem::create_directories(fresh);
    return fresh;
}

}  // namespace fuzz
