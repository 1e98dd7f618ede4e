#pragma once
// The ground-material table shared by every wheel: per physics material, the tyre grip
// (forward and sideways stiffness), the slip above which the tyres smoke or throw dust, the
// wheel damping rate, the emitter and the skid sound. Loaded once from
// "Vexa Assets/Vexa_GroundMaterials"; entry 0 is the default ground.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsMaterial.h"

namespace game {

class Vexa_GroundMaterials : public engine::Object {
public:
    struct GroundMaterialFrictions {
        engine::PhysicsMaterialRef groundMaterial;
        float forwardStiffness = 1;   // × the forward friction curve
        float sidewaysStiffness = 1;  // × the sideways friction curve
        float slip = 0.25f;           // total slip above which the emitter runs
        float damp = 0.25f;           // N·m·s/rad, wheel damping rate
        engine::Template groundParticles;
        std::shared_ptr<engine::AudioClip> groundSound;
    };

    static std::unique_ptr<Vexa_GroundMaterials> instance;

    std::vector<GroundMaterialFrictions> frictions;
    bool useTerrainSplatMapForGroundFrictions = false;
    engine::PhysicsMaterialRef terrainPhysicMaterial;

    static constexpr const char* resourcePath = "Vexa Assets/Vexa_GroundMaterials";

    // The loaded table: loads it on first use; when it cannot be loaded, logs why once
    // and returns nullptr from then on (the file is not read again until resetInstance).
    static Vexa_GroundMaterials* Instance();
    // The loaded table, or the engine::ContentError that refused it: for scene assembly, which
    // must fail when the table is bad.
    static Vexa_GroundMaterials& requireInstance();
    static void resetInstance();

    // Reads a table file; a bad file throws engine::ContentError naming the file, the JSON
    // pointer of the bad value and what was expected.
    static std::unique_ptr<Vexa_GroundMaterials> load(const std::filesystem::path& file);

    // The last entry for `material`, or −1. Tracks build their own material objects from their
    // files, so a material is recognised by its name.
    int indexOf(const engine::PhysicsMaterial* material) const;
};

}  // namespace game
