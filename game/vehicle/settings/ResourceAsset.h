#pragma once
// Shared assets loaded from a resource file on first use (settings, ground materials, wheel
// catalogue). A failed load is logged and tried again on the next access.
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace game {

// `T::load(path)` reads the asset and throws on a bad or missing file.
template <class T>
T* loadResourceOnce(std::unique_ptr<T>& instance, std::string_view resource,
                    std::string_view what) {
    if (instance) return instance.get();
    try {
        instance = T::load(engine::resourcePath(resource));
    } catch (const std::exception& e) {
        engine::Log::error(std::string(what) + " not loaded: " + e.what());
    }
    return instance.get();
}

}  // namespace game
