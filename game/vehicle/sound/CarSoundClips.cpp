/*
 * Synthesises the car's sounds from sines and filtered noise instead of reading recordings. Each
 * method computes a mono run of float samples, shapes it with gains or decays, and hands it to
 * clip, which wraps it as an AudioClip at the common sample rate. Noise starts from fixed seeds,
 * so a sound comes out the same each time it is built. Nothing is cached: each call computes a new
 * clip.
 */
#include "game/vehicle/sound/CarSoundClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace game {
namespace {

constexpr float twoPi = 2 * std::numbers::pi_v<float>;

std::vector<float> samples(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * CarSoundClips::sampleRate));
}

float timeOf(std::size_t i) {
    return static_cast<float>(i) / static_cast<float>(CarSoundClips::sampleRate);
}

// Advances a linear congruential generator, relying on unsigned wrap-around at 32 bits. The low 8
// bits are dropped as the least random, and the remaining 24 fit a float exactly. The result lies
// in [-1, 1): 0 gives -1 and 2^23 gives 0.
float noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

// Smoothing factor of a one-pole low-pass with its corner at `hz`.
float onePole(float hz) {
    return 1.0f - std::exp(-twoPi * hz / static_cast<float>(CarSoundClips::sampleRate));
}

// `seconds` of low-passed noise that loops without a seam: a tenth of a second more is made and
// its tail faded into the head.
std::vector<float> loopingNoise(double seconds, std::uint32_t seed, float cornerHz, int poles) {
    const std::size_t length = samples(seconds).size();
    const std::size_t fade = length / 10;
    std::vector<float> s(length + fade);
    std::uint32_t state = seed;
    const float a = onePole(cornerHz);
    std::vector<float> stage(static_cast<std::size_t>(poles), 0.0f);
    for (float& v : s) {
        float x = noise(state);
        // Each stage keeps its output between samples and feeds it to the next, so more poles cut
        // the highs more steeply.
        for (float& y : stage) x = y += a * (x - y);
        v = x;
    }
    // At i = 0 the head is wholly s[length], the sample that followed s[length - 1], so the wrap
    // is continuous. With length 1000, fade is 100 and i = 25 mixes a quarter of s[25] with three
    // quarters of s[1025].
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * w + s[length + i] * (1 - w);
    }
    s.resize(length);
    // Each pole takes loudness away; bring the peak back to about 0.8.
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Silence has no peak to divide by.
    if (peak > 0)
        for (float& v : s) v *= 0.8f / peak;
    return s;
}

std::shared_ptr<engine::AudioClip> clip(const char* name, std::vector<float> s) {
    return engine::AudioClip::fromSamples(name, std::move(s), CarSoundClips::sampleRate);
}

}  // namespace

std::shared_ptr<engine::AudioClip> CarSoundClips::engine(int layer) {
    // A layer outside 0..2 takes the nearest one; the name below is clamped the same way.
    const float hz = engineLayerHz[std::clamp(layer, 0, 2)];
    std::vector<float> s = samples(1.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float phase = twoPi * hz * timeOf(i);
        // The weights add up to 0.87, so the sum cannot clip.
        s[i] = 0.5f * std::sin(phase) + 0.25f * std::sin(2 * phase) + 0.12f * std::sin(3 * phase);
    }
    static constexpr const char* names[3] = {"engine low", "engine medium", "engine high"};
    return clip(names[std::clamp(layer, 0, 2)], std::move(s));
}

std::shared_ptr<engine::AudioClip> CarSoundClips::skid() {
    return clip("skid", loopingNoise(1.0, 12345, 1500, 1));
}

std::shared_ptr<engine::AudioClip> CarSoundClips::wind() {
    std::vector<float> s = loopingNoise(2.0, 4242, 400, 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= 0.75f + 0.25f * std::sin(twoPi * 0.5f * timeOf(i));  // one gust per loop
    return clip("wind", std::move(s));
}

std::shared_ptr<engine::AudioClip> CarSoundClips::brakeSqueal() {
    std::vector<float> s = loopingNoise(1.0, 999, 3000, 1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        // A 6 Hz wobble of the phase bends the 2200 Hz tone. These rates and the 3 Hz swell are
        // whole numbers, so one second holds full cycles and loops cleanly.
        const float squeal = std::sin(twoPi * 2200 * t + 0.8f * std::sin(twoPi * 6 * t));
        s[i] = 0.6f * squeal * (0.7f + 0.3f * std::sin(twoPi * 3 * t)) + 0.25f * s[i];
    }
    return clip("brake squeal", std::move(s));
}

std::shared_ptr<engine::AudioClip> CarSoundClips::crash(const char* name) {
    std::vector<float> s = samples(0.6);
    std::uint32_t state = 31337;
    float crunch = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        crunch += onePole(2500) * (noise(state) - crunch);
        const float thump = std::sin(twoPi * 60 * t) * std::exp(-t * 12);
        const float ring = std::sin(twoPi * 930 * t) * std::exp(-t * 25);
        // The weights sum to 1.85, hence the clamp. The ring dies first: after 0.1 s it is at 8%,
        // the thump at 30% and the crunch at 41%.
        s[i] =
            std::clamp(0.7f * thump + 0.9f * crunch * std::exp(-t * 9) + 0.25f * ring, -1.0f, 1.0f);
    }
    return clip(name, std::move(s));
}

std::shared_ptr<engine::AudioClip> CarSoundClips::click() {
    std::vector<float> s = samples(0.03);
    // The decay reaches about e^-6 at the end, so the cut is not heard.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::sin(twoPi * 2000 * timeOf(i)) * std::exp(-timeOf(i) * 200);
    return clip("click", std::move(s));
}

std::shared_ptr<engine::AudioClip> CarSoundClips::gearShift() {
    std::vector<float> s = samples(0.15);
    std::uint32_t state = 777;
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = (0.6f * std::sin(twoPi * 140 * timeOf(i)) + 0.4f * noise(state)) *
               std::exp(-timeOf(i) * 30);
    return clip("gear shift", std::move(s));
}

std::shared_ptr<engine::AudioClip> CarSoundClips::engineStart() {
    std::vector<float> s = samples(1.0);
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The starter cranks, then the engine catches and rises to idle.
        const float t = timeOf(i);
        // Phase is accumulated because the pitch moves from 20 to 55 Hz; sin(twoPi * (20 + 35 * t)
        // * t) would sweep up to 90 Hz.
        phase += twoPi * (20 + 35 * t) / sampleRate;
        s[i] = 0.5f * std::sin(phase) * (0.6f + 0.4f * std::sin(twoPi * 8 * t)) * (1 - 0.5f * t);
    }
    return clip("engine start", std::move(s));
}

}  // namespace game
