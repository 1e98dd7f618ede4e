#include "scenes/MenuMusic.h"

#include <array>
#include <cmath>
#include <vector>

namespace scenes {

std::shared_ptr<engine::AudioClip> menuMusic() {
    constexpr int sampleRate = 22050;     // Hz
    constexpr double chordSeconds = 2.0;  // s, whole periods of every note below fit in it
    // A minor, F, C, G: each chord three notes, in Hz, rounded to whole hertz so every note
    // fills its chord with whole periods.
    constexpr std::array<std::array<double, 3>, 4> chords{
        {{220, 262, 330}, {175, 220, 262}, {131, 196, 262}, {196, 247, 294}}};
    constexpr double twoPi = 6.283185307179586;
    const auto perChord = static_cast<std::size_t>(chordSeconds * sampleRate);
    std::vector<float> samples(perChord * chords.size());
    for (std::size_t c = 0; c < chords.size(); ++c) {
        for (std::size_t i = 0; i < perChord; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // Swells in and fades out within its chord, so the changes are soft.
            const double envelope = std::sin(3.141592653589793 * t / chordSeconds);
            double v = 0;
            for (double note : chords[c]) v += std::sin(twoPi * note * t);
            samples[c * perChord + i] = static_cast<float>(0.08 * envelope * v);
        }
    }
    return engine::AudioClip::fromSamples("Menu music", std::move(samples), sampleRate);
}

}  // namespace scenes
