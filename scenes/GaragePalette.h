#pragma once
// The garage's paint and window-tint palettes (content/garage/palette.json), as the garage's
// `CarsColor` and `glassColor_` lists want them:
//
//   { "CarsColor": ["#d42020", ... one per roster car],
//     "glassColor_": ["#6e1e24", ... eight tints] }
//
// `CarsColor[i]` is car i's own paint (its file's "paint"/"body", the garage's `orignalColor`),
// so paint swatch 1 applies the shown car's own colour and the first eight entries are the
// swatch hues in swatch order (see swatchNames); a palette that disagrees with a car file is
// refused, naming the entry and the car. The tint list holds the eight tint swatches in the same
// order of names.
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace scenes {

struct GaragePalette {
    // The swatch names the paint and tint buttons send, swatch n at index n - 1.
    static constexpr std::array<std::string_view, 8> swatchNames{
        "Red", "Yellow", "Magenta", "Green", "Blue", "Gray", "Black", "White"};

    std::vector<engine::Color> CarsColor;    // one per roster car
    std::vector<engine::Color> glassColor_;  // one per tint swatch
};

inline constexpr std::string_view garagePaletteFile = "garage/palette.json";

// Reads and checks the palette (a ContentError names the file, the pointer and what was
// expected), and the roster's car files it must agree with.
GaragePalette readGaragePalette(std::string_view file = garagePaletteFile);

}  // namespace scenes
