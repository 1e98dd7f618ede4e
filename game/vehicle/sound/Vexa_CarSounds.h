#pragma once
// The car's sound: the engine as up to three looping layers (low, medium, high) that follow the
// controller's engine sound pitch and volume, cross-faded by engine speed as its audioType
// chooses; the wind that rises with speed; the brakes squealing while they are pressed hard at
// speed; a crash on every contact at or above the car's collision threshold; and one-shots that
// remove themselves at each gear change and at engine start. Wind, brake and crash play when
// the vehicle settings name their clips (windClip, brakeClip, crashClips), at the settings'
// volumes. The tyre skid noise and the click are sounds the mixer plays for the clips that name
// them ("skid", "click"): registerSynthSounds gives them to a mixer feed.
#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/sound/CarSoundClips.h"

namespace engine {
class AudioSource;
class MixerFeed;
}  // namespace engine

namespace game {

class Vexa_Settings;

class Vexa_CarSounds : public engine::Behaviour {
public:
    static constexpr int layerCount = 3;
    static constexpr int sampleRate = CarSoundClips::sampleRate;  // Hz of the made sounds
    static constexpr const char* layerNames[layerCount] = {"Engine Sound Low AudioSource",
                                                           "Engine Sound Medium AudioSource",
                                                           "Engine Sound High AudioSource"};
    static constexpr const char* windSourceName = "Wind Sound AudioSource";
    static constexpr const char* brakeSourceName = "Brake Sound AudioSource";
    static constexpr const char* crashSourceName = "Crash Sound AudioSource";

    float windFullSpeed = 150;        // km/h at which the wind reaches its full volume
    float hardBraking = 0.5f;         // brake input from which the brakes squeal, 0..1
    float brakeSquealMinSpeed = 15;   // km/h below which the brakes are quiet
    float brakeSquealFullSpeed = 80;  // km/h at which the squeal is at its full volume
    float crashFullImpact = 20;       // m/s of relative speed for a crash at full volume

    // The engine layer sources, created at start (none with audioType Off).
    std::array<engine::Ref<engine::AudioSource>, layerCount> layers;
    engine::Ref<engine::AudioSource> windSource;   // none when the settings name no wind clip
    engine::Ref<engine::AudioSource> brakeSource;  // none when they name no brake clip

    // Each layer's share of `volume` at engine speed `rpmShare` (engineRPM / maxEngineRPM).
    static std::array<float, layerCount> layerVolumes(Vexa_CarControllerV3::AudioType type,
                                                      float volume, float rpmShare);
    static void registerSynthSounds(engine::MixerFeed& feed);

    void onStart() override;
    void onUpdate() override;
    void onContactStart(const engine::Collision& contact) override;

private:
    engine::AudioSource& addLoop(const char* name, std::shared_ptr<engine::AudioClip> clip);
    void playOneShot(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 at, float volume,
                     const char* name);
    void updateEngine();
    void updateWind(const Vexa_Settings& settings);
    void updateBrakes(const Vexa_Settings& settings);

    Vexa_CarControllerV3* car_ = nullptr;
    int lastGear_ = 0;
};

}  // namespace game
