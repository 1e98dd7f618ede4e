#pragma once
// The particles a car makes when no template is bound for them: tyre smoke on the road, dust
// on grass, sparks where the body hits something hard. Emitters by name come from the
// ground-material table ("Tyre Smoke", "Grass Dust"); a name it does not know smokes.
#include <string_view>

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace game {

class ParticleLooks {
public:
    static constexpr std::string_view tyreSmoke = "Tyre Smoke";
    static constexpr std::string_view grassDust = "Grass Dust";

    // Adds a particle system with the look named `name` to `emitter`.
    static engine::ParticleSystem& addGroundLook(engine::SceneObject& emitter,
                                                 std::string_view name);
    static engine::ParticleSystem& addSparks(engine::SceneObject& holder);

    // A spark burst for an impact of `impact` m/s: more for a harder hit.
    static int sparksFor(float impact);
};

}  // namespace game
