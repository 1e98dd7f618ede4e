#pragma once
// What the garage shows besides prices: the roster of cars in garage order
// (content/garage/roster.json) with each car's name and properties from its car file, and the
// paint and tint palettes (content/garage/palette.json):
//
//   roster.json   { "cars": ["cars/drift_car.json", ...] }            1 to 64 car files
//   palette.json  { "paint": [colour per car], "tint": [8 colours], "glass": colour }
//
// "paint" entry i is car i's own colour and entries 0..7 are the hues of paint swatches 1..8, so
// it holds at least 8 entries and one per car. A car file gives its name as "displayName"
// (else "name") and may give "properties": { "topSpeed": km/h, "acceleration": seconds from
// 0 to 100 km/h, "grip", "drift" }; a property it leaves out shows as a dash.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace scenes {

inline constexpr std::string_view rosterFile = "garage/roster.json";
inline constexpr std::string_view paletteFile = "garage/palette.json";

struct RosterCar {
    std::string file;  // relative to the content directory
    std::string name;
    // The property panel's rows, each "CAPTION  value".
    std::string topSpeed, acceleration, grip, drift;
};

struct GarageContent {
    static constexpr int swatchCount = 8;
    static constexpr int mostCars = 64;

    std::vector<RosterCar> cars;
    std::vector<engine::Color> paint;  // CarsColor: one per car, the swatch hues first
    std::vector<engine::Color> tint;   // glassColor_: the 8 tint swatches
    engine::Color glass;               // the windows before any tint

    // A bad roster, palette or car file throws engine::ContentError naming it and the value.
    static GarageContent load(std::string_view roster = rosterFile,
                              std::string_view palette = paletteFile);
};

}  // namespace scenes
