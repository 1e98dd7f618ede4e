// What the tyres leave behind: skid marks, the skid sound's values and the smoke or dust of
// the ground under them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/ParticleLooks.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "game/vehicle/wheels/Vexa_Skidmarks.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

using engine::math::lerp;

namespace {

constexpr const char* skidSoundName = "Skid Sound AudioSource";

engine::AudioSource& addSkidSource(engine::SceneObject& object) {
    auto& source = object.addComponent<engine::AudioSource>();
    source.loop = true;
    source.minDistance = 5;
    source.maxDistance = 50;
    source.volume = 0;
    return source;
}

engine::SceneObject& childAtZero(engine::Transform& parent, std::string name) {
    engine::SceneObject& child = engine::SceneObject::create(std::move(name));
    child.transform().setParent(&parent, false);
    return child;
}

}  // namespace

void Vexa_WheelCollider::createSkidAudioSource() {
    if (!VexaSettings().useSharedAudioSources) {
        audioSource = addSkidSource(childAtZero(transform(), skidSoundName));
        return;
    }
    // One source per car, shared by its wheels.
    engine::Transform& car = carController->transform();
    engine::Transform* holder = car.find("All Audio Sources");
    if (!holder) holder = &childAtZero(car, "All Audio Sources").transform();
    engine::Transform* shared = holder->find(skidSoundName);
    if (shared) {
        if (auto* source = shared->sceneObject().getComponent<engine::AudioSource>()) {
            audioSource = source;
            return;
        }
        audioSource = addSkidSource(shared->sceneObject());
        return;
    }
    audioSource = addSkidSource(childAtZero(*holder, skidSoundName));
}

void Vexa_WheelCollider::createParticles() {
    allWheelParticles.clear();
    std::uint32_t seed = 1;
    for (const auto& entry : VexaGroundMaterials().frictions) {
        // Emitters are bound by name; an unbound name gets the standard look of that name.
        WheelParticles particles;
        if (entry.groundParticles.build) {
            engine::SceneObject& emitter =
                engine::Runtime::current().instantiate(entry.groundParticles);
            emitter.transform().setParent(&transform(), false);
            emitter.transform().setLocalPosition(engine::Vector3::zero());
            particles.emitter = emitter;
            particles.particles = emitter.getComponentInChildren<engine::ParticleSystem>();
            if (!particles.particles) emitter.setActive(false);
        } else {
            const std::string& name = entry.groundParticles.name;
            // Named after the wheel and the entry as well: emitters stay active between slides,
            // and two active objects of a scene never share a name.
            engine::SceneObject& emitter = engine::SceneObject::create(
                sceneObject().name() + " " +
                (name.empty() ? std::string("Ground Particles") : name) + " " +
                std::to_string(allWheelParticles.size()));
            emitter.transform().setParent(&transform(), false);
            engine::ParticleSystem& look = ParticleLooks::addGroundLook(emitter, name);
            // No two wheels puff alike.
            look.seed =
                static_cast<std::uint32_t>(std::hash<std::string>{}(sceneObject().name())) + seed++;
            particles.emitter = emitter;
            particles.particles = look;
        }
        allWheelParticles.push_back(particles);
    }
}

void Vexa_WheelCollider::SkidMarks(const engine::WheelHit& hit) {
    const float dt = engine::Time::deltaTime();
    wheelSlipAmountForward = std::fabs(hit.forwardSlip);
    wheelSlipAmountSideways = std::fabs(hit.sidewaysSlip);
    const float slip = wheelSlipAmountForward + wheelSlipAmountSideways;
    stepSlip_ = slip;
    totalSlip = lerp(totalSlip, slip, 3 * dt);
    if (!skidmarks) return;
    const engine::Vector3 velocity = rigid->velocity();
    if (slip > startSlipValue && velocity.magnitude() > 1) {
        // Placed where the tyre will be, so the strip keeps up with a fast car.
        lastSkidmark = skidmarks->AddSkidMark(hit.point + velocity * (2 * dt), hit.normal,
                                              totalSlip, lastSkidmark);
    } else {
        lastSkidmark = -1;
    }
}

float Vexa_WheelCollider::skidSlip() const {
    return std::min(totalSlip, stepSlip_);
}

bool Vexa_WheelCollider::leadsSharedSkidSound() const {
    // The wheel that skids most speaks for the car; the first of equals wins.
    const Vexa_WheelCollider* leader = nullptr;
    for (const auto& wheel : allWheelColliders) {
        const Vexa_WheelCollider* w = wheel.tryGet();
        if (!w || !w->enabled()) continue;
        if (!leader || w->skidSlip() > leader->skidSlip()) leader = w;
    }
    return !leader || leader == this;
}

void Vexa_WheelCollider::Audio() {
    if (!VexaSettings().useSharedAudioSources) {
        SkidSound(totalSlip > startSlipValue);
        return;
    }
    // A shared source follows the wheel that skids most: it sounds while that wheel skids and
    // stops in the step none does. (Leaving it alone while any wheel skidded, as first
    // designed, meant a skidding wheel could never start it.) A wheel skids while its smoothed
    // slip and this step's are both past the threshold: the smoothed one keeps short spikes of
    // wheelspin quiet, and this step's ends the sound with the slide instead of half a second
    // after. The loudness follows the smoothed slip.
    if (leadsSharedSkidSound()) SkidSound(skidSlip() > startSlipValue);
}

void Vexa_WheelCollider::SkidSound(bool skidding) {
    if (!audioSource) return;
    engine::AudioSource& source = *audioSource;
    if (skidding) {
        if (audioClip && source.clip != audioClip) source.clip = audioClip;
        if (source.clip && !source.isPlaying() && source.activeAndEnabled()) source.play();
        if (rigid->velocity().magnitude() > 1) {
            source.volume = lerp(0, 0.6f, totalSlip);
            source.pitch = lerp(0.9f, 0.6f, source.volume);
        } else {
            source.volume = 0;
        }
        return;
    }
    source.volume = 0;
    if (source.isPlaying()) source.stop();
}

void Vexa_WheelCollider::Particles(int ground, const engine::WheelHit& hit) {
    if (VexaSettings().dontUseAnyParticleEffects) return;
    const float threshold =
        VexaGroundMaterials().frictions.at(static_cast<std::size_t>(ground)).slip;
    const bool grounded = hit.point != engine::Vector3::zero();
    // As with the shared skid sound, this step's slip ends the smoke with the skid; the smoothed
    // slip alone kept a stopped slide smoking for half a second.
    const float slip = skidSlip();
    for (std::size_t i = 0; i < allWheelParticles.size(); ++i) {
        WheelParticles& particles = allWheelParticles[i];
        const bool emit = slip > threshold && static_cast<int>(i) == ground;
        if (engine::ParticleSystem* system = particles.particles.tryGet()) {
            // From the tyre's footprint, as thick as the tyre slides.
            if (emit && grounded) system->transform().setPosition(hit.point + hit.normal * 0.1f);
            system->emitting = emit;
            system->rateScale = emit ? totalSlip / fullSmokeSlip : 0.0f;
            particles.emitting = emit;
            continue;
        }
        if (emit == particles.emitting) continue;
        particles.emitting = emit;
        if (particles.emitter) particles.emitter->setActive(emit);
    }
}

}  // namespace game
