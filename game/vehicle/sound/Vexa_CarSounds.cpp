/*
 * Turns the car controller's state into sound. At start it looks up the controller on its own
 * scene object and creates the looping sources as child objects; each update then only changes
 * their volume and pitch, while gear changes and contacts spawn separate one-shots. Without a
 * controller the start, update and contact handlers return early. The clip names in the settings
 * only switch wind, brake and crash on or off, as the audio itself comes from CarSoundClips.
 */
#include "game/vehicle/sound/Vexa_CarSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerFeed.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/sound/CarSoundClips.h"

namespace game {
namespace {

using AudioType = Vexa_CarControllerV3::AudioType;
using engine::math::clamp01;
using engine::math::lerp;
constexpr float gearShiftVolumeFallback = 0.25f;

// Share of the way from `from` to `to`, 0..1.
float between(float value, float from, float to) {
    // Equal or reversed ends would divide by zero or flip the ramp, so they become a step at
    // `from`. Otherwise 0.75 between 0.5 and 1 gives 0.5.
    return to > from ? clamp01((value - from) / (to - from)) : (value >= to ? 1.0f : 0.0f);
}

}  // namespace

// The cross-faded weights sum to `volume` at any engine speed. With volume 1 and rpmShare 0.25,
// two layers give 0.75, 0, 0.25 and three give 0.5, 0.5, 0; at 0.5 three layers leave only the
// medium one.
std::array<float, Vexa_CarSounds::layerCount> Vexa_CarSounds::layerVolumes(AudioType type,
                                                                           float volume,
                                                                           float rpmShare) {
    // A share above 1 would turn the low layer's 1 - r negative.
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

void Vexa_CarSounds::registerSynthSounds(engine::MixerFeed& feed) {
    feed.setSynthSound("skid", CarSoundClips::skid());
    feed.setSynthSound("click", CarSoundClips::click());
}

engine::AudioSource& Vexa_CarSounds::addLoop(const char* name,
                                             std::shared_ptr<engine::AudioClip> clip) {
    auto& object = engine::SceneObject::create(name);
    object.transform().setParent(&transform(), false);
    auto& source = object.addComponent<engine::AudioSource>();
    source.clip = std::move(clip);
    source.loop = true;
    // Silent but already playing, so later updates fade the loop in by volume alone and never
    // restart it.
    source.volume = 0;
    source.play();
    return source;
}

void Vexa_CarSounds::playOneShot(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 at,
                                 float volume, const char* name) {
    engine::AudioSource::playClipAndDestroy(std::move(clip), at, volume, name);
}

void Vexa_CarSounds::onStart() {
    car_ = sceneObject().getComponent<Vexa_CarControllerV3>();
    if (!car_) return;
    // Taken here so that the first update doesn't mistake the starting gear for a shift.
    lastGear_ = car_->currentGear;
    if (car_->audioType != AudioType::Off) {
        const int used = car_->audioType == AudioType::OneSource   ? 1
                         : car_->audioType == AudioType::TwoSource ? 2
                                                                   : 3;
        for (int i = 0; i < layerCount; ++i) {
            // Two layers are the low and the high one.
            if (used == 1 && i > 0) break;
            if (used == 2 && i == 1) continue;
            // The slot is the layer number, not a running count: two layers fill 0 and 2, matching
            // the zero layerVolumes gives slot 1.
            layers[static_cast<std::size_t>(i)] = addLoop(layerNames[i], CarSoundClips::engine(i));
        }
    }
    const Vexa_Settings* settings = Vexa_Settings::Instance();
    if (settings && !settings->windClip.empty())
        windSource = addLoop(windSourceName, CarSoundClips::wind());
    if (settings && !settings->brakeClip.empty())
        brakeSource = addLoop(brakeSourceName, CarSoundClips::brakeSqueal());
    // Stands outside the audioType check, so it plays with Off too.
    playOneShot(CarSoundClips::engineStart(), transform().position(), car_->maxEngineSoundVolume,
                "Engine Start AudioSource");
}

void Vexa_CarSounds::onUpdate() {
    if (!car_) return;
    updateEngine();
    if (const Vexa_Settings* settings = Vexa_Settings::Instance()) {
        updateWind(*settings);
        updateBrakes(*settings);
    }
    // Compares with the gear of the last update, so several changes in between make one sound.
    // Missing settings don't silence it; the fallback volume is used.
    if (car_->currentGear != lastGear_) {
        const Vexa_Settings* settings = Vexa_Settings::Instance();
        playOneShot(CarSoundClips::gearShift(), transform().position(),
                    settings ? settings->maxGearShiftingSoundVolume : gearShiftVolumeFallback,
                    "Gear Shifting AudioSource");
        lastGear_ = car_->currentGear;
    }
}

void Vexa_CarSounds::updateEngine() {
    // Without a maximum RPM the share stays 0, which keeps the lowest layer sounding.
    const float share = car_->maxEngineRPM > 0 ? car_->engineRPM / car_->maxEngineRPM : 0.0f;
    // Idle stays audible while the engine runs, however little gas there is.
    const float volume = car_->engineRunning
                             ? std::max(car_->engineSoundVolume, car_->minEngineSoundVolume)
                             : car_->engineSoundVolume;
    const auto volumes = layerVolumes(car_->audioType, volume, share);
    for (int i = 0; i < layerCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Slots that onStart left empty are skipped.
        if (!layers[index]) continue;
        engine::AudioSource& source = *layers[index];
        source.volume = volumes[index];
        source.pitch =
            car_->engineSoundPitch > 0 ? car_->engineSoundPitch : car_->minEngineSoundPitch;
    }
}

void Vexa_CarSounds::updateWind(const Vexa_Settings& settings) {
    if (!windSource) return;
    // Louder and brighter the faster the car goes.
    const float share = between(car_->speed, 0, windFullSpeed);
    windSource->volume = settings.maxWindSoundVolume * share;
    windSource->pitch = lerp(0.7f, 1.3f, share);
}

void Vexa_CarSounds::updateBrakes(const Vexa_Settings& settings) {
    if (!brakeSource) return;
    const float brake = car_->_brakeInput();
    // Muted rather than stopped, so the loop is ready for the next hard braking.
    if (brake < hardBraking || car_->speed <= brakeSquealMinSpeed) {
        brakeSource->volume = 0;
        return;
    }
    // Harder and faster squeal louder; hard braking at speed is always heard.
    brakeSource->volume =
        settings.maxBrakeSoundVolume * lerp(0.3f, 1.0f, between(brake, hardBraking, 1)) *
        lerp(0.3f, 1.0f, between(car_->speed, brakeSquealMinSpeed, brakeSquealFullSpeed));
}

void Vexa_CarSounds::onContactStart(const engine::Collision& contact) {
    if (!car_) return;
    const float impact = contact.relativeVelocity.magnitude();
    // Contacts below the threshold are dropped; with a threshold of 5 and full impact at 20, a hit
    // of 12.5 plays at 0.7 of the crash volume.
    if (impact < car_->minimumCollisionForce) return;
    const Vexa_Settings* settings = Vexa_Settings::Instance();
    if (!settings || settings->crashClips.empty()) return;
    // A crash at the threshold is heard; a hard one at full volume.
    const float volume =
        settings->maxCrashSoundVolume *
        lerp(0.4f, 1.0f, between(impact, car_->minimumCollisionForce, crashFullImpact));
    // Only the first contact point places the sound; a collision without points falls back to the
    // car's position.
    const engine::Vector3 at =
        contact.contacts.empty() ? transform().position() : contact.contacts.front().point;
    playOneShot(CarSoundClips::crash(), at, volume, crashSourceName);
}

}  // namespace game
