/*
 * Serves one shared ground table through a static pointer and finds a material's row in it.
 */
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"

#include "game/vehicle/settings/ResourceAsset.h"

namespace game {

std::unique_ptr<Vexa_GroundMaterials> Vexa_GroundMaterials::instance;

Vexa_GroundMaterials* Vexa_GroundMaterials::Instance() {
    return loadResourceOnce(instance, resourcePath, "ground materials");
}

Vexa_GroundMaterials& Vexa_GroundMaterials::requireInstance() {
    return requireResource(instance, resourcePath);
}

void Vexa_GroundMaterials::resetInstance() {
    forgetResource(instance);
}

int Vexa_GroundMaterials::indexOf(const engine::PhysicsMaterial* material) const {
    if (!material) return -1;
    // Searching from the end makes the last match win: with matches at 1 and 3 the result is 3. An
    // empty table starts i at -1 and skips the loop.
    for (int i = static_cast<int>(frictions.size()) - 1; i >= 0; --i) {
        const auto& entry = frictions[static_cast<std::size_t>(i)].groundMaterial;
        if (entry && (entry.get() == material || entry->name == material->name)) return i;
    }
    return -1;
}

}  // namespace game
