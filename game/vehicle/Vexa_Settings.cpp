#include "game/vehicle/Vexa_Settings.h"

#include <exception>
#include <string>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace game {

std::unique_ptr<Vexa_Settings> Vexa_Settings::instance;

Vexa_Settings* Vexa_Settings::Instance() {
    if (instance) return instance.get();
    try {
        instance = load(engine::resourcePath(resourcePath));
    } catch (const std::exception& e) {
        // Without the asset no car can initialise; say why once per attempt.
        engine::Log::error(std::string("vehicle settings not loaded: ") + e.what());
    }
    return instance.get();
}

void Vexa_Settings::resetInstance() {
    instance.reset();
}

}  // namespace game
