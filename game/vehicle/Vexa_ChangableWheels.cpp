/*
 * Keeps one wheel catalogue for the process, loaded on first request. A failed load is logged and
 * leaves the pointer null, so callers must check it and the next call tries again.
 */
#include "game/vehicle/Vexa_ChangableWheels.h"

#include <exception>
#include <string>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace game {

std::unique_ptr<Vexa_ChangableWheels> Vexa_ChangableWheels::instance;

Vexa_ChangableWheels* Vexa_ChangableWheels::Instance() {
    if (instance) return instance.get();
    try {
        instance = load(engine::resourcePath(resourcePath));
    } catch (const std::exception& e) {
        engine::Log::error(std::string("wheel catalogue not loaded: ") + e.what());
    }
    return instance.get();
}

// Pointers handed out earlier dangle after this.
void Vexa_ChangableWheels::resetInstance() {
    instance.reset();
}

}  // namespace game
