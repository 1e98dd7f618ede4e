#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/TempDirectory.h"

namespace {

using engine::PngWriter;
using test::TempDirectory;

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
    bool crcOk;
};

std::vector<Chunk> chunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> found;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = read32(png, at);
        Chunk c{std::string(png.begin() + at + 4, png.begin() + at + 8),
                std::vector<std::uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length),
                PngWriter::crc32(png.data() + at + 4, length + 4) == read32(png, at + 8 + length)};
        found.push_back(std::move(c));
        at += 12 + length;
    }
    return found;
}

// Undoes stored deflate blocks (all the writer makes).
std::vector<std::uint8_t> inflateStored(const std::vector<std::uint8_t>& z) {
    std::vector<std::uint8_t> out;
    std::size_t at = 2;
    bool last = false;
    while (!last) {
        last = z[at] & 1;
        const std::size_t n = z[at + 1] | (z[at + 2] << 8);
        EXPECT_EQ(n ^ 0xFFFF, static_cast<std::size_t>(z[at + 3] | (z[at + 4] << 8)));
        out.insert(out.end(), z.begin() + at + 5, z.begin() + at + 5 + n);
        at += 5 + n;
    }
    return out;
}

TEST(PngWriterTest, Crc32MatchesTheKnownCheckValue) {
    const char* text = "123456789";
    EXPECT_EQ(PngWriter::crc32(reinterpret_cast<const std::uint8_t*>(text), 9), 0xCBF43926u);
}

TEST(PngWriterTest, EncodesRowsWithFilterBytesInStoredBlocksAcrossBlockLimit) {
    // 200 × 90 RGBA rows make 72 090 raw bytes: more than one 65 535-byte stored block.
    const int w = 200, h = 90;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<std::uint8_t> png = PngWriter::encode(w, h, rgba);
    ASSERT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);

    const std::vector<Chunk> c = chunks(png);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].type, "IHDR");
    EXPECT_EQ(c[1].type, "IDAT");
    EXPECT_EQ(c[2].type, "IEND");
    for (const Chunk& chunk : c) EXPECT_TRUE(chunk.crcOk) << chunk.type;
    EXPECT_EQ(read32(c[0].data, 0), 200u);
    EXPECT_EQ(read32(c[0].data, 4), 90u);
    EXPECT_EQ(c[0].data[8], 8);  // bits per channel
    EXPECT_EQ(c[0].data[9], 6);  // RGBA

    const std::vector<std::uint8_t> raw = inflateStored(c[1].data);
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(h) * (w * 4 + 1));
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(read32(c[1].data, c[1].data.size() - 4), (b << 16) | a);
    for (int y = 0; y < h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * (w * 4 + 1);
        ASSERT_EQ(raw[row], 0) << "filter byte of row " << y;
        ASSERT_TRUE(std::equal(raw.begin() + row + 1, raw.begin() + row + 1 + w * 4,
                               rgba.begin() + static_cast<std::size_t>(y) * w * 4))
            << "row " << y;
    }
}

TEST(PngWriterTest, RefusesMismatchedDataAndUnwritablePathsNamingTheFile) {
    TempDirectory dir;
    std::string error;
    const auto file = dir.path() / "shot.png";
    EXPECT_FALSE(PngWriter::write(file, 2, 2, std::vector<std::uint8_t>(15), error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));

    EXPECT_FALSE(PngWriter::write(dir.path() / "missing" / "shot.png", 1, 1,
                                  std::vector<std::uint8_t>(4), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    ASSERT_TRUE(PngWriter::write(file, 1, 1, {1, 2, 3, 4}, error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, PngWriter::encode(1, 1, {1, 2, 3, 4}));
}

}  // namespace
