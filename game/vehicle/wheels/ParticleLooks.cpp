#include "game/vehicle/wheels/ParticleLooks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

// Light grey puffs that rise a little, spread and thin out over a second and a half. The rates
// are those of a wheel sliding at a slip of 1; the wheel scales them by its slip.
void smoke(engine::ParticleSystem& p) {
    p.maxParticles = 72;
    p.rateOverTime = 24;        // per s at a slip of 1
    p.rateOverDistance = 0.6f;  // per m at a slip of 1
    p.lifetime = 1.6f;          // s
    p.lifetimeSpread = 0.35f;
    p.startVelocity = {0, 0.5f, 0};  // m/s
    p.startSpeedSpread = 0.6f;       // m/s
    p.inheritVelocity = 0.15f;
    p.acceleration = {0, 0.35f, 0};  // m/s²
    p.drag = 1.8f;                   // 1/s
    p.startSize = 0.45f;             // m
    p.endSize = 2.6f;                // m
    p.startColor = {0.86f, 0.86f, 0.88f, 0.55f};
    p.endColor = {0.9f, 0.9f, 0.92f, 0};
    p.fadeIn = 0.12f;
}

// Brownish dust thrown lower and shorter than smoke.
void dust(engine::ParticleSystem& p) {
    smoke(p);
    p.lifetime = 1.1f;
    p.startVelocity = {0, 0.35f, 0};
    p.acceleration = {0, -0.2f, 0};
    p.endSize = 1.8f;
    p.startColor = {0.56f, 0.5f, 0.34f, 0.5f};
    p.endColor = {0.6f, 0.55f, 0.4f, 0};
}

}  // namespace

engine::ParticleSystem& ParticleLooks::addGroundLook(engine::SceneObject& emitter,
                                                     std::string_view name) {
    auto& particles = emitter.addComponent<engine::ParticleSystem>();
    if (name == grassDust) {
        dust(particles);
    } else {
        smoke(particles);
    }
    return particles;
}

engine::ParticleSystem& ParticleLooks::addSparks(engine::SceneObject& holder) {
    auto& p = holder.addComponent<engine::ParticleSystem>();
    p.maxParticles = 96;
    p.lifetime = 0.45f;  // s
    p.lifetimeSpread = 0.5f;
    p.startSpeedSpread = 4.5f;  // m/s
    p.startVelocity = {0, 1.5f, 0};
    p.acceleration = {0, -9.81f, 0};  // m/s²
    p.drag = 0.6f;                    // 1/s
    p.startSize = 0.09f;              // m
    p.endSize = 0.03f;                // m
    p.startColor = {1, 0.85f, 0.45f, 1};
    p.endColor = {1, 0.35f, 0.05f, 0};
    p.fadeIn = 0;
    p.blend = engine::ParticleSystem::Blend::Additive;
    return p;
}

int ParticleLooks::sparksFor(float impact) {
    return std::clamp(static_cast<int>(std::lround(6 + impact * 1.5f)), 6, 40);
}

}  // namespace game
