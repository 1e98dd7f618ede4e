#pragma once
// 16-bit PCM WAV files: what the mixer played, written for listening and measuring, and read
// back. Samples are floats in −1..1, interleaved by channel.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int sampleRate = 0;  // Hz
    int channels = 0;
    std::vector<float> samples;  // interleaved, −1..1
};

class WavFile {
public:
    // Samples beyond −1..1 are clipped, ones that are not finite written as 0. False (with
    // `error` naming the file) for a bad rate, channel count or sample count, or a failed write.
    static bool write(const std::filesystem::path& file, int sampleRate, int channels,
                      const std::vector<float>& samples, std::string& error);
    // Reads a 16-bit PCM file; nothing (with `error` naming the file and what is wrong) for
    // anything else.
    static std::optional<WavData> read(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
