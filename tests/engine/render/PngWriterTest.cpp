/*
 * Checks the PNG writer from its checksum up to whole files. A generated picture is written to a
 * temporary directory, read back by a separate test reader and compared, and then the raw bytes
 * are walked chunk by chunk. The refusal test covers bad input and a bad path, and ends by showing
 * that writing a file and encoding in memory give the same bytes.
 */
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/PngRead.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::PngWriter;
using test::TempDirectory;

// PNG stores its numbers with the highest byte first. The bytes are widened to unsigned before
// shifting, since a promoted int could overflow at 24 bits. The caller must make sure that four
// bytes are there.
std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(PngWriterTest, Crc32MatchesTheKnownCheckValue) {
    const char* text = "123456789";
    // The standard check value of CRC-32 for these nine digits.
    EXPECT_EQ(PngWriter::crc32(reinterpret_cast<const std::uint8_t*>(text), 9), 0xCBF43926u);
}

// A screenshot-like picture: smooth sky over a noisy ground, with see-through pixels.
TEST(PngWriterTest, WritesACompressedImageThatReadsBackPixelForPixel) {
    const int w = 320, h = 180;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t noise = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // A linear congruential step that wraps at 32 bits, so the picture is the same in
            // every run. Only the top bits are used, giving 0 to 15 for red and 0 to 7 for green,
            // as the low bits of such a sequence repeat quickly.
            noise = noise * 1664525u + 1013904223u;
            const bool ground = y > h / 2;
            p[0] = static_cast<std::uint8_t>(ground ? 90 + (noise >> 28) : 120 + y / 4);
            p[1] = static_cast<std::uint8_t>(ground ? 90 + (noise >> 29) : 170 + y / 6);
            p[2] = static_cast<std::uint8_t>(ground ? 95 : 230);
            // Half-transparent columns expose a writer that drops alpha or multiplies it into the
            // colours.
            p[3] = static_cast<std::uint8_t>(x % 40 == 0 ? 128 : 255);
        }
    TempDirectory dir;
    const auto file = dir.path() / "shot.png";
    std::string error;
    ASSERT_TRUE(PngWriter::write(file, w, h, rgba, error)) << error;
    // The raw picture has 320 × 180 × 4 = 230400 bytes, so the file must stay below 57600.
    EXPECT_LT(std::filesystem::file_size(file), rgba.size() / 4) << "compressed";

    const test::PngImage back = test::readPng(file);
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    // Compared inside EXPECT_TRUE so that a failure does not print the pixel arrays.
    EXPECT_TRUE(back.rgba == rgba) << "pixels differ";

    // The header says 8-bit RGBA, and every chunk's CRC holds.
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    // The signature takes 8 bytes and the chunk length 4, so the type starts at 12. Width and
    // height fill 16 to 23, followed by bit depth and colour type.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 6);
    // A chunk is length, type, data and CRC, so it takes 12 bytes besides its data. The CRC covers
    // type and data but not the length field.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = read32(png, at);
        EXPECT_EQ(PngWriter::crc32(png.data() + at + 4, length + 4), read32(png, at + 8 + length))
            << "chunk at " << at;
        at += 12 + length;
    }
}

TEST(PngWriterTest, RefusesMismatchedDataAndUnwritablePathsNamingTheFile) {
    TempDirectory dir;
    std::string error;
    const auto file = dir.path() / "shot.png";
    // A 2 × 2 picture needs 16 bytes. One byte short must be noticed before a file is created.
    EXPECT_FALSE(PngWriter::write(file, 2, 2, std::vector<std::uint8_t>(15), error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(PngWriter::encode(2, 2, std::vector<std::uint8_t>(15)).empty());

    // The data fits this time; the parent directory does not exist, and the writer is expected to
    // fail instead of creating it.
    EXPECT_FALSE(PngWriter::write(dir.path() / "missing" / "shot.png", 1, 1,
                                  std::vector<std::uint8_t>(4), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    ASSERT_TRUE(PngWriter::write(file, 1, 1, {1, 2, 3, 4}, error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, PngWriter::encode(1, 1, {1, 2, 3, 4}));
}

}  // namespace
