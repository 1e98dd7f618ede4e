#pragma once
// Small camera-facing particles (tyre smoke, dust, sparks): a fixed pool, emitted while
// `emitting` at a rate per second and per metre the emitter moves, or in bursts, then moved,
// grown and faded until their lifetime ends. Particles live in world space, so smoke stays
// where a car left it. The simulation runs in the late update on scaled time (a paused game
// holds its smoke), with or without a window: a headless run counts the same particles that a
// window draws, after the opaque scene, as soft round billboards.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position;    // m, world
        Vector3 velocity;    // m/s
        float age = 0;       // s
        float lifetime = 1;  // s
        float size = 0;      // m across, as drawn this frame
        Color color;         // as drawn this frame
    };

    // How the particles blend: Alpha lays smoke over the scene, Additive makes sparks glow.
    enum class Blend { Alpha, Additive };

    int maxParticles = 128;        // the pool; emission past it waits for a free slot
    bool emitting = false;         // emits by rate while set
    float rateOverTime = 0;        // particles per second while emitting
    float rateOverDistance = 0;    // particles per metre the emitter moves while emitting
    float rateScale = 1;           // multiplies both rates (how hard a tyre slides)
    float lifetime = 1;            // s
    float lifetimeSpread = 0.25f;  // fraction of the lifetime taken off at random, 0..1
    Vector3 startVelocity;         // m/s, world, given to every particle
    float startSpeedSpread = 0;    // m/s, the most a particle's start velocity strays at random
    float inheritVelocity = 0;     // share of the emitter's own velocity a particle keeps
    Vector3 acceleration;          // m/s², world (smoke rises, sparks fall)
    float drag = 0;                // 1/s, velocity decays as exp(-drag t)
    float startSize = 0.3f;        // m across
    float endSize = 1;             // m across at the end of its life
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};  // the colour at the end of its life; alpha 0 fades it out
    float fadeIn = 0.1f;         // fraction of the life over which alpha rises from 0
    Blend blend = Blend::Alpha;
    std::uint32_t seed = 1;  // of the particles' random spread, so runs repeat

    // Live particles, in emission order.
    const std::vector<Particle>& particles() const { return particles_; }
    int aliveCount() const { return static_cast<int>(particles_.size()); }
    // Emits `count` particles at once at `position` (the emitter's place when omitted), each
    // with `velocity` added to its own start velocity.
    void emit(int count);
    void emit(int count, Vector3 position, Vector3 velocity);
    void clear();

    void onEnable() override;
    void onLateUpdate() override;

private:
    float random01();
    float randomSigned() { return random01() * 2 - 1; }
    void spawn(Vector3 position, Vector3 extraVelocity);
    void advance(float dt);

    std::vector<Particle> particles_;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    float owed_ = 0;  // fraction of a particle owed from earlier frames
    std::uint32_t state_ = 0;
};

}  // namespace engine
