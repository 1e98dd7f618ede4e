#pragma once
// What a player would hear, rendered without a sound device: the runtime's audio sources fed
// into a mixer after every frame and mixed for as long as the frame lasted, into one stereo
// recording that can be written as a WAV file.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerFeed.h"

namespace engine {

class AudioSystem;

class AudioCapture {
public:
    explicit AudioCapture(AudioSystem& system, int sampleRate = 22050);

    MixerFeed& feed() { return feed_; }
    int sampleRate() const { return mixer_.sampleRate(); }

    // After a frame of `seconds`: takes the sources' state and mixes that much sound.
    void afterFrame(double seconds);
    // Interleaved stereo, −1..1 (louder passages are kept as mixed).
    const std::vector<float>& samples() const { return samples_; }
    double seconds() const;
    bool writeWav(const std::filesystem::path& file, std::string& error) const;

private:
    Mixer mixer_;
    MixerFeed feed_;
    std::vector<float> samples_;
    double due_ = 0;  // frames owed to the recording but not yet mixed, below one
};

}  // namespace engine
