#pragma once
// Writes 8-bit RGBA images as PNG files. The image data goes in stored (uncompressed) deflate
// blocks, so no compression library is needed; screenshots are small enough for that.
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
    // The PNG bytes of the image, for writing or checking.
    static std::vector<std::uint8_t> encode(int width, int height,
                                            const std::vector<std::uint8_t>& rgba);
    static std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
};

}  // namespace engine
