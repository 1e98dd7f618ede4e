#pragma once
// Shared assets loaded from a resource file on first use (settings, ground materials, wheel
// catalogue). The file is read once: a failed load is remembered, so a bad file is neither
// re-read nor reported again on every access (a car asks every physics step). Only the asset's
// resetInstance (tests) forgets the failure and lets the next access read the file again.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace game {

template <class T>
struct ResourceLoad {
    std::exception_ptr failure;  // why the one load failed
    bool reported = false;       // the failure has been logged
};

// The load record of asset type T (one per type, like the asset itself).
template <class T>
ResourceLoad<T>& resourceLoad() {
    static ResourceLoad<T> load;
    return load;
}

// `T::load(path)` reads the asset and throws on a bad or missing file.
template <class T>
void tryLoadResource(std::unique_ptr<T>& instance, std::string_view resource) {
    ResourceLoad<T>& load = resourceLoad<T>();
    if (instance || load.failure) return;
    try {
        instance = T::load(engine::resourcePath(resource));
        if (!instance) throw std::runtime_error(std::string(resource) + ": loaded nothing");
    } catch (...) {
        load.failure = std::current_exception();
    }
}

// The asset, or nullptr when it cannot be loaded; the reason is logged the first time.
template <class T>
T* loadResourceOnce(std::unique_ptr<T>& instance, std::string_view resource,
                    std::string_view what) {
    tryLoadResource(instance, resource);
    ResourceLoad<T>& load = resourceLoad<T>();
    if (!instance && !load.reported) {
        load.reported = true;
        try {
            std::rethrow_exception(load.failure);
        } catch (const std::exception& e) {
            engine::Log::error(std::string(what) + " not loaded: " + e.what());
        } catch (...) {
            engine::Log::error(std::string(what) + " not loaded");
        }
    }
    return instance.get();
}

// The asset, or the exception (a ContentError for a bad file) that refused it: what a scene
// that cannot work without the asset calls while it is assembled.
template <class T>
T& requireResource(std::unique_ptr<T>& instance, std::string_view resource) {
    tryLoadResource(instance, resource);
    if (!instance) std::rethrow_exception(resourceLoad<T>().failure);
    return *instance;
}

template <class T>
void forgetResource(std::unique_ptr<T>& instance) {
    instance.reset();
    resourceLoad<T>() = {};
}

}  // namespace game
