#pragma once
// The car's sound: the engine as up to three looping layers (low, medium, high) that follow the
// controller's engine sound pitch and volume, cross-faded by engine speed as its audioType
// chooses; a one-shot that removes itself at each gear change and at engine start. The tyre
// skid noise and the click are sounds the mixer plays for the clips that name them ("skid",
// "click"): registerSynthSounds gives them to a mixer feed.
#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"

namespace engine {
class AudioSource;
class MixerFeed;
}  // namespace engine

namespace game {

class Vexa_CarSounds : public engine::Behaviour {
public:
    static constexpr int layerCount = 3;
    static constexpr int sampleRate = 22050;  // Hz of the made sounds
    static constexpr const char* layerNames[layerCount] = {"Engine Sound Low AudioSource",
                                                           "Engine Sound Medium AudioSource",
                                                           "Engine Sound High AudioSource"};

    // The engine layer sources, created at start (none with audioType Off).
    std::array<engine::Ref<engine::AudioSource>, layerCount> layers;

    // Each layer's share of `volume` at engine speed `rpmShare` (engineRPM / maxEngineRPM).
    static std::array<float, layerCount> layerVolumes(Vexa_CarControllerV3::AudioType type,
                                                      float volume, float rpmShare);

    // One second of a layer's hum, looping seamlessly; layer 0 is the lowest.
    static std::shared_ptr<engine::AudioClip> engineClip(int layer);
    static std::shared_ptr<engine::AudioClip> skidNoise();
    static std::shared_ptr<engine::AudioClip> click();
    static std::shared_ptr<engine::AudioClip> gearShift();
    static std::shared_ptr<engine::AudioClip> engineStart();
    static void registerSynthSounds(engine::MixerFeed& feed);

    void onStart() override;
    void onUpdate() override;

private:
    void playOneShot(std::shared_ptr<engine::AudioClip> clip, float volume, const char* name);

    Vexa_CarControllerV3* car_ = nullptr;
    int lastGear_ = 0;
};

}  // namespace game
