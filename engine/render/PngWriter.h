#pragma once
// Writes 8-bit RGBA images as compressed PNG files through libpng.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // `rgba` holds width × height × 4 bytes, top row first. Returns false and sets `error`
    // (naming the file) when the size does not match or the file cannot be written.
    static bool write(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba, std::string& error);
    // The PNG bytes of the image, for writing or checking; empty when the size does not match.
    static std::vector<std::uint8_t> encode(int width, int height,
                                            const std::vector<std::uint8_t>& rgba);
    // The CRC-32 that PNG chunks carry, continued from `crc`.
    static std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
};

}  // namespace engine
