#pragma once
// The car's sounds, made in code from a fixed noise sequence so every run sounds (and tests)
// alike. Looping clips join without a click: tones hold whole periods, noise is cross-faded
// from its tail into its head.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace game {

class CarSoundClips {
public:
    static constexpr int sampleRate = 22050;                   // Hz of the made sounds
    static constexpr float engineLayerHz[3] = {55, 110, 185};  // firing tone of each layer

    // One second of an engine layer's hum (0 is the lowest); its pitch follows the engine.
    static std::shared_ptr<engine::AudioClip> engine(int layer);
    // Tyre hiss: noise rolled off above about 1.5 kHz.
    static std::shared_ptr<engine::AudioClip> skid();
    // The air rushing past: dull noise below about 400 Hz that swells and fades.
    static std::shared_ptr<engine::AudioClip> wind();
    // A brake squeal near 2.2 kHz that wavers, over the scrub of the pads.
    static std::shared_ptr<engine::AudioClip> brakeSqueal();
    // An impact: a thump, a crunch of noise and a short metallic ring, 0.6 s.
    static std::shared_ptr<engine::AudioClip> crash(const char* name = "crash");
    static std::shared_ptr<engine::AudioClip> click();
    static std::shared_ptr<engine::AudioClip> gearShift();
    static std::shared_ptr<engine::AudioClip> engineStart();
};

}  // namespace game
