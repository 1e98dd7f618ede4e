#pragma once
// A progress store in a fresh temporary directory, removed with it.
#include <filesystem>
#include <optional>

#include "app/ScratchDirectory.h"
#include "engine/store/ProgressStore.h"

namespace bench {

class ScratchStore {
public:
    ScratchStore() { store_.emplace(directory_.path()); }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    engine::ProgressStore& store() { return *store_; }
    const std::filesystem::path& directory() const { return directory_.path(); }
    void close() { store_.reset(); }

private:
    app::ScratchDirectory directory_;  // declared first, so it goes after the store
    std::optional<engine::ProgressStore> store_;
};

}  // namespace bench
