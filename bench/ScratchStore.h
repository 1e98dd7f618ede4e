#pragma once
// A progress store in a fresh temporary directory, removed with it.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/store/ProgressStore.h"

namespace bench {

class ScratchStore {
public:
    ScratchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sideslip-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        directory_ = pattern;
        store_.emplace(directory_);
    }
    ~ScratchStore() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    engine::ProgressStore& store() { return *store_; }
    const std::filesystem::path& directory() const { return directory_; }
    void close() { store_.reset(); }

private:
    std::filesystem::path directory_;
    std::optional<engine::ProgressStore> store_;
};

}  // namespace bench
