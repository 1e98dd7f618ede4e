/*
 * Converts between float samples and the bytes of a WAV file, through one memory buffer in both
 * directions. write() checks its arguments, then builds the 44-byte header and the samples and
 * stores them in one go. read() loads the whole file and walks its chunks from byte 12, skipping
 * the ones it does not know, until a data chunk gives the result. The format chunk has to come
 * before the data, because its channel count is needed to check it. The small helpers fix the byte
 * order as little-endian, whatever the machine uses.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putTag(std::vector<char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(tag[i]);
}

// Starts at the highest byte and shifts it up, so 44 AC 00 00 gives 44100. The cast to an unsigned
// byte keeps values from 0x80 up from spreading their sign bit. The caller makes sure that four
// bytes are there.
std::uint32_t get32(const std::vector<char>& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint16_t get16(const std::vector<char>& in, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(in[at]) |
                                      (static_cast<std::uint8_t>(in[at + 1]) << 8));
}

// False also when fewer than four bytes remain, so short input needs no check by the caller.
bool tagAt(const std::vector<char>& in, std::size_t at, const char* tag) {
    return at + 4 <= in.size() && std::memcmp(in.data() + at, tag, 4) == 0;
}

constexpr std::size_t maxDataBytes = 0xFFFFFFFFu - 36;  // what the RIFF size field can hold

}  // namespace

bool WavFile::write(const std::filesystem::path& file, int sampleRate, int channels,
                    const std::vector<float>& samples, std::string& error) {
    if (sampleRate <= 0 || channels <= 0 || channels > 8 ||
        samples.size() % static_cast<std::size_t>(channels) != 0 ||
        samples.size() * 2 > maxDataBytes) {
        error = file.string() + ": " + std::to_string(samples.size()) + " samples at " +
                std::to_string(sampleRate) + " Hz in " + std::to_string(channels) +
                " channels do not make a WAV file";
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The size field leaves out the 8 bytes of the RIFF tag and itself: 44 - 8 = 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));  // bytes per second
    put16(out, static_cast<std::uint16_t>(channels * 2));               // bytes per frame
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        // A level of 1 becomes 32767 and -1 becomes -32767. The finite test comes first because
        // clamp would pass a NaN on to lround.
        const float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        put16(out,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32767))));
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, so the test below also sees errors that show up only then.
    stream.close();
    if (!stream) {
        error = file.string() + ": could not write the WAV file";
        return false;
    }
    return true;
}

std::optional<WavData> WavFile::read(const std::filesystem::path& file, std::string& error) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    const std::vector<char> in((std::istreambuf_iterator<char>(stream)),
                               std::istreambuf_iterator<char>());
    auto fail = [&](const std::string& what) {
        error = file.string() + ": " + what;
        return std::nullopt;
    };
    if (!tagAt(in, 0, "RIFF") || !tagAt(in, 8, "WAVE")) return fail("not a RIFF WAVE file");
    WavData wav;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= in.size();) {
        const std::size_t size = get32(in, at + 4);
        const std::size_t body = at + 8;
        // body is at most in.size() here, so the subtraction cannot wrap, as body + size could
        // with a 32-bit size_t.
        if (size > in.size() - body)
            return fail("chunk at byte " + std::to_string(at) + " runs past the end of the file");
        if (tagAt(in, at, "fmt ")) {
            if (size < 16) return fail("format chunk is too short");
            if (get16(in, body) != 1 || get16(in, body + 14) != 16)
                return fail("only 16-bit PCM is read");
            wav.channels = get16(in, body + 2);
            wav.sampleRate = static_cast<int>(get32(in, body + 4));
            if (wav.channels < 1 || wav.sampleRate < 1)
                return fail("no channels or no sample rate");
            haveFormat = true;
        } else if (tagAt(in, at, "data")) {
            // Without a format the channel count would still be 0 and the remainder below would
            // divide by it.
            if (!haveFormat) return fail("data comes before the format");
            const std::size_t count = size / 2;
            if (count % static_cast<std::size_t>(wav.channels) != 0)
                return fail("data does not fill whole frames");
            wav.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                wav.samples[i] =
                    static_cast<float>(static_cast<std::int16_t>(get16(in, body + 2 * i))) / 32767;
            return wav;
        }
        // A chunk at 12 with size 5 has its body at 20 and one pad byte, so the next starts at 26.
        at = body + size + (size & 1);  // chunks are padded to even lengths
    }
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

}  // namespace engine
