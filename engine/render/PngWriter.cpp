/*
 * Checks RGBA images, compresses them to PNG bytes in memory and saves those bytes to disk.
 * Writing goes through the same encoder that callers can use on its own, and both entry points
 * apply one size check first, so libpng is not handed a buffer shorter than the image. An empty
 * byte vector is the encoder's sign of failure, which the writer turns into a message. Nothing is
 * kept between calls.
 */
#include "engine/render/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <fstream>
#include <limits>

namespace engine {
namespace {

// The sign tests come first because a negative int cast to size_t would become huge. A 2 × 3 image
// must hold exactly 24 bytes; 23 or 25 are refused.
bool fits(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // libpng takes a signed row stride; keep the image within what it can address.
    constexpr auto most = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return width >= 1 && height >= 1 && static_cast<std::size_t>(width) * 4 <= most &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::uint32_t PngWriter::crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    // zlib takes a 32-bit length, so larger buffers go through in parts of at most 1 GiB, each
    // continuing from the last value: 2.5 GiB takes three rounds. With size 0 the loop is skipped
    // and `crc` comes back unchanged.
    uLong value = crc;
    while (size > 0) {
        const auto part = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        value = ::crc32(value, data, part);
        data += part;
        size -= part;
    }
    return static_cast<std::uint32_t>(value);
}

std::vector<std::uint8_t> PngWriter::encode(int width, int height,
                                            const std::vector<std::uint8_t>& rgba) {
    if (!fits(width, height, rgba)) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = width * 4;
    // First the size, then the bytes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), stride, nullptr))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), stride, nullptr))
        return {};
    // The second call sets `size` to the bytes it really wrote, so the vector is cut to match.
    out.resize(size);
    return out;
}

bool PngWriter::write(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba, std::string& error) {
    // Checked here as well as in encode, whose empty result could not tell a wrong size from a
    // libpng failure.
    if (!fits(width, height, rgba)) {
        error = file.string() + ": image data does not match " + std::to_string(width) + "x" +
                std::to_string(height) + " RGBA pixels";
        return false;
    }
    const std::vector<std::uint8_t> bytes = encode(width, height, rgba);
    if (bytes.empty()) {
        error = file.string() + ": libpng could not encode the image";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the one test below catches a failed open, a failed write and
    // a disk that fills up at the last moment.
    out.close();
    if (!out) {
        error = file.string() + ": could not write the PNG file";
        return false;
    }
    return true;
}

}  // namespace engine
