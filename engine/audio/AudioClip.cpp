/*
 * Builds immutable-looking clips in two forms: a generator name with a stated length, or sample
 * data whose length is worked out from the sample count. Both go through the one constructor, so
 * the length check there covers them all. Bad input throws before a clip is handed out.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, double lengthSeconds, std::string synth)
    : name_(std::move(name)), length_(lengthSeconds), synth_(std::move(synth)) {
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.0)
        throw std::invalid_argument("audio clip \"" + name_ +
                                    "\": length must be a finite number of seconds, 0 or more");
}

std::shared_ptr<AudioClip> AudioClip::synthesised(std::string name, std::string synth,
                                                  double lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds, std::move(synth));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate, int channels) {
    if (sampleRate <= 0 || channels <= 0)
        throw std::invalid_argument("audio clip \"" + name +
                                    "\": sample rate and channel count must be positive");
    // The positive check above must come first: zero channels would divide by zero here, and a
    // negative count would turn into a huge unsigned one.
    const auto perFrame = static_cast<std::size_t>(channels);
    if (samples.size() % perFrame != 0)
        throw std::invalid_argument(
            "audio clip \"" + name + "\": " + std::to_string(samples.size()) +
            " samples do not fill " + std::to_string(channels) + "-channel frames");
    // Computed before the samples are moved away: 44100 stereo samples at 22050 Hz are 22050
    // frames, so 1 second.
    const double length =
        static_cast<double>(samples.size() / perFrame) / static_cast<double>(sampleRate);
    auto clip = std::make_shared<AudioClip>(std::move(name), length);
    clip->samples_ = std::move(samples);
    clip->sampleRate_ = sampleRate;
    clip->channels_ = channels;
    return clip;
}

}  // namespace engine
