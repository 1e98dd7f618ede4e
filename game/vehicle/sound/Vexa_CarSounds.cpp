#include "game/vehicle/sound/Vexa_CarSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerFeed.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {
namespace {

using AudioType = Vexa_CarControllerV3::AudioType;
constexpr float twoPi = 2 * std::numbers::pi_v<float>;
constexpr float layerHz[Vexa_CarSounds::layerCount] = {55, 110, 185};  // firing tone of each layer
constexpr float gearShiftVolumeFallback = 0.25f;

std::vector<float> samples(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * Vexa_CarSounds::sampleRate));
}

float timeOf(std::size_t i) {
    return static_cast<float>(i) / static_cast<float>(Vexa_CarSounds::sampleRate);
}

// A fixed noise sequence, so every run sounds (and tests) alike.
float noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

}  // namespace

std::array<float, Vexa_CarSounds::layerCount> Vexa_CarSounds::layerVolumes(AudioType type,
                                                                           float volume,
                                                                           float rpmShare) {
    const float r = std::clamp(rpmShare, 0.0f, 1.0f);
    switch (type) {
        case AudioType::OneSource:
            return {volume, 0, 0};
        case AudioType::TwoSource:
            return {volume * (1 - r), 0, volume * r};
        case AudioType::ThreeSource:
            return {volume * std::max(0.0f, 1 - 2 * r), volume * (1 - std::abs(2 * r - 1)),
                    volume * std::max(0.0f, 2 * r - 1)};
        case AudioType::Off:
            break;
    }
    return {0, 0, 0};
}

std::shared_ptr<engine::AudioClip> Vexa_CarSounds::engineClip(int layer) {
    const float hz = layerHz[std::clamp(layer, 0, layerCount - 1)];
    // Whole periods in one second, so the loop joins without a click.
    std::vector<float> s = samples(1.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float phase = twoPi * hz * timeOf(i);
        s[i] = 0.5f * std::sin(phase) + 0.25f * std::sin(2 * phase) + 0.12f * std::sin(3 * phase);
    }
    return engine::AudioClip::fromSamples(layerNames[layer], std::move(s), sampleRate);
}

std::shared_ptr<engine::AudioClip> Vexa_CarSounds::skidNoise() {
    std::vector<float> s = samples(1.0);
    std::uint32_t state = 12345;
    float smooth = 0;
    for (float& v : s) {
        smooth += 0.35f * (noise(state) - smooth);  // a soft low-pass: tyre hiss, not static
        v = 0.8f * smooth;
    }
    return engine::AudioClip::fromSamples("skid", std::move(s), sampleRate);
}

std::shared_ptr<engine::AudioClip> Vexa_CarSounds::click() {
    std::vector<float> s = samples(0.03);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::sin(twoPi * 2000 * timeOf(i)) * std::exp(-timeOf(i) * 200);
    return engine::AudioClip::fromSamples("click", std::move(s), sampleRate);
}

std::shared_ptr<engine::AudioClip> Vexa_CarSounds::gearShift() {
    std::vector<float> s = samples(0.15);
    std::uint32_t state = 777;
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = (0.6f * std::sin(twoPi * 140 * timeOf(i)) + 0.4f * noise(state)) *
               std::exp(-timeOf(i) * 30);
    return engine::AudioClip::fromSamples("gear shift", std::move(s), sampleRate);
}

std::shared_ptr<engine::AudioClip> Vexa_CarSounds::engineStart() {
    std::vector<float> s = samples(1.0);
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The starter cranks, then the engine catches and rises to idle.
        const float t = timeOf(i);
        phase += twoPi * (20 + 35 * t) / sampleRate;
        s[i] = 0.5f * std::sin(phase) * (0.6f + 0.4f * std::sin(twoPi * 8 * t)) * (1 - 0.5f * t);
    }
    return engine::AudioClip::fromSamples("engine start", std::move(s), sampleRate);
}

void Vexa_CarSounds::registerSynthSounds(engine::MixerFeed& feed) {
    feed.setSynthSound("skid", skidNoise());
    feed.setSynthSound("click", click());
}

void Vexa_CarSounds::playOneShot(std::shared_ptr<engine::AudioClip> clip, float volume,
                                 const char* name) {
    engine::AudioSource::playClipAndDestroy(std::move(clip), transform().position(), volume, name);
}

void Vexa_CarSounds::onStart() {
    car_ = sceneObject().getComponent<Vexa_CarControllerV3>();
    if (!car_) return;
    lastGear_ = car_->currentGear;
    if (car_->audioType != AudioType::Off) {
        const int used = car_->audioType == AudioType::OneSource   ? 1
                         : car_->audioType == AudioType::TwoSource ? 2
                                                                   : 3;
        for (int i = 0; i < layerCount; ++i) {
            // Two layers are the low and the high one.
            if (used == 1 && i > 0) break;
            if (used == 2 && i == 1) continue;
            auto& object = engine::SceneObject::create(layerNames[i]);
            object.transform().setParent(&transform(), false);
            auto& source = object.addComponent<engine::AudioSource>();
            source.clip = engineClip(i);
            source.loop = true;
            source.volume = 0;
            source.play();
            layers[static_cast<std::size_t>(i)] = &source;
        }
    }
    playOneShot(engineStart(), car_->maxEngineSoundVolume, "Engine Start AudioSource");
}

void Vexa_CarSounds::onUpdate() {
    if (!car_) return;
    const float share = car_->maxEngineRPM > 0 ? car_->engineRPM / car_->maxEngineRPM : 0.0f;
    // Idle stays audible while the engine runs, however little gas there is.
    const float volume = car_->engineRunning
                             ? std::max(car_->engineSoundVolume, car_->minEngineSoundVolume)
                             : car_->engineSoundVolume;
    const auto volumes = layerVolumes(car_->audioType, volume, share);
    for (int i = 0; i < layerCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (!layers[index]) continue;
        engine::AudioSource& source = *layers[index];
        source.volume = volumes[index];
        source.pitch =
            car_->engineSoundPitch > 0 ? car_->engineSoundPitch : car_->minEngineSoundPitch;
    }
    if (car_->currentGear != lastGear_) {
        const Vexa_Settings* settings = Vexa_Settings::Instance();
        playOneShot(gearShift(),
                    settings ? settings->maxGearShiftingSoundVolume : gearShiftVolumeFallback,
                    "Gear Shifting AudioSource");
        lastGear_ = car_->currentGear;
    }
}

}  // namespace game
