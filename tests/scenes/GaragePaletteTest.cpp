/*
 * Checks the garage's colours as a player would name them, and that a bad palette file is refused
 * at the right entry. Colours are turned into hue, saturation and value, and a table of eight
 * predicates, in swatch order, decides what each one looks like. The refusal cases work on a
 * temporary copy of the content directory, in which the palette file is overwritten before it is
 * read. The reader must then throw a ContentError whose pointer names the bad entry.
 */
#include "scenes/GaragePalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::Color;

struct Hsv {
    float hue;         // degrees
    float saturation;  // 0..1
    float value;       // 0..1
};

// The largest channel picks the third of the colour circle, and the difference of the other two
// gives the place in it. Channels (1, 0.5, 0) give 60 * 0.5 = 30 degrees. For (1, 0, 0.2) the
// quotient is -0.2; adding 6 before fmod makes it 5.8, so the hue is 348 and not -12. A grey has
// no span and keeps hue 0.
Hsv hsv(Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    const float span = hi - lo;
    float hue = 0;
    if (span > 0) {
        if (hi == c.r)
            hue = 60 * std::fmod((c.g - c.b) / span + 6, 6.0f);
        else if (hi == c.g)
            hue = 60 * ((c.b - c.r) / span + 2);
        else
            hue = 60 * ((c.r - c.g) / span + 4);
    }
    // Pure black has hi = 0, so its saturation is set to 0 instead of dividing by it.
    return {hue, hi > 0 ? span / hi : 0, hi};
}

// The floors on saturation and value matter because greys come out with hue 0 and would otherwise
// pass as red. The range does not wrap at 360, which is why Red asks for two ranges.
bool hued(Hsv c, float from, float to) {
    return c.saturation > 0.5f && c.value > 0.4f && c.hue >= from && c.hue <= to;
}

// What each swatch name promises the player.
const std::function<bool(Hsv)> looksLike[8] = {
    [](Hsv c) { return hued(c, 345, 360) || hued(c, 0, 12); },                       // Red
    [](Hsv c) { return hued(c, 42, 62); },                                           // Yellow
    [](Hsv c) { return hued(c, 290, 335); },                                         // Magenta
    [](Hsv c) { return hued(c, 95, 150); },                                          // Green
    [](Hsv c) { return hued(c, 200, 235); },                                         // Blue
    [](Hsv c) { return c.saturation < 0.15f && c.value > 0.3f && c.value < 0.7f; },  // Gray
    [](Hsv c) { return c.value < 0.15f; },                                           // Black
    [](Hsv c) { return c.saturation < 0.1f && c.value > 0.85f; },                    // White
};

// Swatches 2-8 apply CarsColor[1..7] under their names, so those colours and the own colours of
// cars 0-7 must be the named hues; cars 8-10 have colours of their own, none a swatch's.
TEST(GaragePalette, TheFirstEightPaintsAreTheSwatchHuesAndTheRestAreTheirOwn) {
    const scenes::GaragePalette palette = scenes::readGaragePalette();
    // Both sizes are fatal checks, since the loops below index up to them.
    ASSERT_EQ(palette.CarsColor.size(), 11u);
    ASSERT_EQ(palette.glassColor_.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(looksLike[i](hsv(palette.CarsColor[i])))
            << "CarsColor[" << i << "] is not " << scenes::GaragePalette::swatchNames[i];
    for (std::size_t i = 8; i < palette.CarsColor.size(); ++i) {
        for (std::size_t k = 0; k < 8; ++k)
            EXPECT_FALSE(looksLike[k](hsv(palette.CarsColor[i])))
                << "car " << i << " looks " << scenes::GaragePalette::swatchNames[k];
    }
    // Of the tints, Black is the darkest and White the lightest.
    const auto value = [&](std::size_t i) { return hsv(palette.glassColor_[i]).value; };
    // Tints 0 to 5 must lie strictly between Black at 6 and White at 7. Only the brightest channel
    // counts here, not the hue.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_GT(value(i), value(6)) << "tint " << i;
        EXPECT_LT(value(i), value(7)) << "tint " << i;
    }
}

struct BadPalette {
    const char* text;
    const char* pointer;
    const char* expected;
};

class GaragePaletteRefused : public ::testing::TestWithParam<BadPalette> {};

TEST_P(GaragePaletteRefused, WithThePointerOfTheBadEntry) {
    test::TempDirectory content;
    // The whole directory is copied, not just the palette, because reading the palette also
    // compares it with the cars' own files, such as cars/car03.json.
    std::filesystem::copy(engine::contentDirectory(), content.path(),
                          std::filesystem::copy_options::recursive);
    // Must come before contentPath below, so that the bad text lands in the copy and not in the
    // real content.
    engine::setContentDirectory(content.path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read.
    std::ofstream(engine::contentPath(scenes::garagePaletteFile)) << GetParam().text;
    try {
        scenes::readGaragePalette();
        // Reached only when nothing was thrown; without it an accepted palette would pass the
        // test.
        ADD_FAILURE() << "accepted " << GetParam().text;
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.pointer(), GetParam().pointer);
        EXPECT_NE(e.expected().find(GetParam().expected), std::string::npos) << e.what();
    }
}

// The first two cases also have an empty glassColor_, yet the pointer must name CarsColor: the
// paints are checked first. The last case has good paints, so that the tints are reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaragePaletteRefused,
    ::testing::Values(
        // Swatch 1 would paint car 3 in car 4's blue.
        BadPalette{R"({"CarsColor": ["#d42020", "#f2c81a", "#d81b8c", "#1f5fd6", "#1f5fd6",
                       "#7d8288", "#17181a", "#f0f0ec", "#f07a12", "#169c93", "#7a35c8"], )"
                   "\"glassColor_\": []}",
                   "/CarsColor/3", "the own paint of cars/car03.json, #2e9e3e"},
        BadPalette{R"({"CarsColor": ["#d42020"], "glassColor_": []})", "/CarsColor",
                   "an array of 11 elements"},
        BadPalette{R"({"CarsColor": ["#d42020", "#f2c81a", "#d81b8c", "#2e9e3e", "#1f5fd6",
                       "#7d8288", "#17181a", "#f0f0ec", "#f07a12", "#169c93", "#7a35c8"],
                       "glassColor_": ["#111111"]})",
                   "/glassColor_", "an array of 8 elements"}));

}  // namespace
