#pragma once
// A sound: either sample data, or a length and the name of a generator the mixer synthesises
// it with (the game's sounds are made from its state, so most clips have no samples).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Throws std::invalid_argument for a negative or non-finite length.
    AudioClip(std::string name, double lengthSeconds, std::string synth = {});

    static std::shared_ptr<AudioClip> synthesised(std::string name, std::string synth,
                                                  double lengthSeconds);
    // Interleaved samples in −1..1. Throws std::invalid_argument for a bad rate, channel count
    // or a sample count that does not fill whole frames.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate, int channels = 1);

    const std::string& name() const { return name_; }
    double length() const { return length_; }  // s at pitch 1
    const std::string& synth() const { return synth_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }  // Hz
    int channels() const { return channels_; }

private:
    std::string name_;
    double length_ = 0;
    std::string synth_;
    std::vector<float> samples_;
    int sampleRate_ = 44100;  // Hz
    int channels_ = 1;
};

}  // namespace engine
