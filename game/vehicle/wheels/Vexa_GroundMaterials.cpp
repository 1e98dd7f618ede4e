#include "game/vehicle/wheels/Vexa_GroundMaterials.h"

#include "game/vehicle/settings/ResourceAsset.h"

namespace game {

std::unique_ptr<Vexa_GroundMaterials> Vexa_GroundMaterials::instance;

Vexa_GroundMaterials* Vexa_GroundMaterials::Instance() {
    return loadResourceOnce(instance, resourcePath, "ground materials");
}

void Vexa_GroundMaterials::resetInstance() {
    instance.reset();
}

int Vexa_GroundMaterials::indexOf(const engine::PhysicsMaterial* material) const {
    if (!material) return -1;
    for (int i = static_cast<int>(frictions.size()) - 1; i >= 0; --i) {
        const auto& entry = frictions[static_cast<std::size_t>(i)].groundMaterial;
        if (entry && (entry.get() == material || entry->name == material->name)) return i;
    }
    return -1;
}

}  // namespace game
