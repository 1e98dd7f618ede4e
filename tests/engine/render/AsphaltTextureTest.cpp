// The asphalt grain: grainy around a middle grey, the same every time, and seamless when tiled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/render/AsphaltTexture.h"

using engine::AsphaltTexture;

TEST(AsphaltTexture, IsGrainyAroundMiddleGreyRepeatableAndSeamlessWhenTiled) {
    constexpr int size = 128;
    const auto pixels = AsphaltTexture::generate(size);
    // One byte per pixel. The product is a constant expression, so the braces accept the
    // conversion from int.
    ASSERT_EQ(pixels.size(), std::size_t{size * size});
    EXPECT_EQ(pixels, AsphaltTexture::generate(size)) << "the same seed gives the same grain";
    EXPECT_NE(pixels, AsphaltTexture::generate(size, 8));

    // Coordinates wrap by the remainder, as tiling would. The result is int so that differences
    // can go negative.
    const auto at = [&](int x, int y) {
        return static_cast<int>(pixels[static_cast<std::size_t>((y % size) * size + x % size)]);
    };
    double sum = 0, sumSquares = 0;
    for (std::uint8_t p : pixels) sum += p, sumSquares += double(p) * p;
    const double mean = sum / pixels.size();
    // Standard deviation, taken as the root of the mean square less the squared mean.
    const double spread = std::sqrt(sumSquares / pixels.size() - mean * mean);
    EXPECT_NEAR(mean, 128, 30);
    EXPECT_GT(spread, 12) << "a grain, not a flat grey";

    // Neighbours across the wrap differ no more than neighbours inside do.
    double inside = 0, across = 0;
    for (int y = 0; y < size; ++y) {
        inside += std::abs(at(size / 2, y) - at(size / 2 - 1, y));
        across += std::abs(at(0, y) - at(size - 1, y));
        inside += std::abs(at(y, size / 2) - at(y, size / 2 - 1));
        across += std::abs(at(y, 0) - at(y, size - 1));
    }
    // Both sums hold 256 pairs, one per row and one per column, so they compare without averaging.
    // The factor leaves room for chance in the grain.
    EXPECT_LT(across, inside * 1.6);
}

TEST(AsphaltTexture, ASizeThatIsNoPowerOfTwoIsRefusedNamingIt) {
    // 4 is a power of two and must be refused as well, so there is also a smallest size.
    for (int size : {0, 4, 100}) {
        try {
            AsphaltTexture::generate(size);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining sizes
            // are still tried.
            ADD_FAILURE() << size << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(size)), std::string::npos);
        }
    }
}
