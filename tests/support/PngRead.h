#pragma once
// Reads a PNG file back through libpng, as 8-bit RGBA rows from the top, to check what the game
// wrote.
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;  // set when the file could not be read
};

inline PngImage readPng(const std::filesystem::path& file) {
    PngImage read;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        read.error = file.string() + ": " + image.message;
        return read;
    }
    image.format = PNG_FORMAT_RGBA;
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    read.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, read.rgba.data(), 0, nullptr)) {
        read.error = file.string() + ": " + image.message;
        read.rgba.clear();
    }
    png_image_free(&image);
    return read;
}

}  // namespace test
