/*
 * Opens the progress store, makes it current and turns a StoreError into a message and a null
 * result.
 */
#include "app/StoreOpening.h"

#include <filesystem>
#include <iostream>

namespace app {

std::unique_ptr<engine::ProgressStore> openProgressStore(const Options& options) {
    try {
        auto store = std::make_unique<engine::ProgressStore>(
            options.dataDir ? std::filesystem::path(*options.dataDir)
                            : engine::defaultDataDirectory());
        // Passes a plain pointer; ownership goes to the caller with the return.
        engine::ProgressStore::setCurrent(store.get());
        return store;
    } catch (const engine::StoreError& e) {
        std::cerr << "sideslip: " << e.what() << "\n";
        return nullptr;
    }
}

}  // namespace app
