#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

Color lerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

float ParticleSystem::random01() {
    // xorshift32: cheap, and the same spread on every run for the same seed.
    if (state_ == 0) state_ = seed ? seed : 1;
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::onEnable() {
    // A re-enabled emitter does not count the way it was carried while off as distance.
    hasLastPosition_ = false;
    owed_ = 0;
}

void ParticleSystem::emit(int count) {
    emit(count, transform().position(), Vector3::zero());
}

void ParticleSystem::emit(int count, Vector3 position, Vector3 velocity) {
    for (int i = 0; i < count; ++i) spawn(position, velocity);
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::spawn(Vector3 position, Vector3 extraVelocity) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    p.position = position;
    p.velocity = startVelocity + extraVelocity +
                 Vector3(randomSigned(), randomSigned(), randomSigned()) * startSpeedSpread;
    p.lifetime = lifetime * (1 - std::clamp(lifetimeSpread, 0.0f, 1.0f) * random01());
    p.size = startSize;
    p.color = startColor;
    if (fadeIn > 0) p.color.a = 0;
    particles_.push_back(p);
}

void ParticleSystem::onLateUpdate() {
    if (!sceneObject().runtime().presented()) {
        // Nobody sees them: none are kept, and none are owed when somebody looks again.
        particles_.clear();
        owed_ = 0;
        hasLastPosition_ = false;
        return;
    }
    const float dt = Time::deltaTime();
    const Vector3 here = transform().position();
    if (dt > 0) {
        advance(dt);
        if (emitting && rateScale > 0 && (rateOverTime > 0 || rateOverDistance > 0)) {
            const Vector3 from = hasLastPosition_ ? lastPosition_ : here;
            const Vector3 moved = here - from;
            const Vector3 emitterVelocity = moved * (1 / dt);
            owed_ += (rateOverTime * dt + rateOverDistance * moved.magnitude()) * rateScale;
            const int count = static_cast<int>(owed_);
            owed_ -= static_cast<float>(count);
            // Spread along the way the emitter came this frame, so a fast one leaves a trail
            // and not a clump; each particle has lived for the part of the frame since it left.
            for (int i = 0; i < count; ++i) {
                const float along =
                    (static_cast<float>(i) + random01()) / static_cast<float>(count);
                const std::size_t before = particles_.size();
                spawn(Vector3::lerpUnclamped(from, here, along), emitterVelocity * inheritVelocity);
                if (particles_.size() > before) {
                    Particle& p = particles_.back();
                    p.age = (1 - along) * dt;
                    p.position = p.position + p.velocity * p.age;
                }
            }
        } else {
            owed_ = 0;
        }
    }
    lastPosition_ = here;
    hasLastPosition_ = true;
    // Size and colour for the particles' current ages, new ones included.
    for (Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.size = startSize + (endSize - startSize) * t;
        p.color = lerpColor(startColor, endColor, t);
        if (fadeIn > 0 && t < fadeIn) p.color.a *= t / fadeIn;
    }
}

void ParticleSystem::advance(float dt) {
    const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + acceleration * dt) * keep;
        p.position = p.position + p.velocity * dt;
    }
    // Order is kept (older first), so a draw that does not sort still layers the same way.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine
