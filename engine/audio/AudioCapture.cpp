/*
 * Renders the sources' sound offline, one frame of program time after another. Each call syncs the
 * feed with the sources and has the mixer append the due output frames to one growing buffer. The
 * length and the WAV output both come from that buffer.
 */
#include "engine/audio/AudioCapture.h"

#include <cmath>

#include "engine/audio/WavFile.h"

namespace engine {

AudioCapture::AudioCapture(AudioSystem& system, int sampleRate)
    : mixer_(sampleRate), feed_(system, mixer_) {}

void AudioCapture::afterFrame(double seconds) {
    feed_.sync();
    if (!std::isfinite(seconds) || seconds <= 0) return;
    // Whole frames only; the fraction carries over, so the recording keeps to the clock.
    due_ += seconds * mixer_.sampleRate();
    // At 22050 Hz a 1/64 s frame owes 344.53125 output frames: 344 are mixed and 0.53125 is kept,
    // so the next equal frame mixes 345.
    const auto frames = static_cast<int>(std::floor(due_));
    due_ -= frames;
    if (frames == 0) return;
    const std::size_t at = samples_.size();
    samples_.resize(at + static_cast<std::size_t>(frames) * Mixer::outputChannels);
    // The write pointer is taken after the resize, which may have moved the buffer.
    mixer_.mix(samples_.data() + at, frames);
}

double AudioCapture::seconds() const {
    return static_cast<double>(samples_.size() / Mixer::outputChannels) / mixer_.sampleRate();
}

bool AudioCapture::writeWav(const std::filesystem::path& file, std::string& error) const {
    return WavFile::write(file, mixer_.sampleRate(), Mixer::outputChannels, samples_, error);
}

}  // namespace engine
