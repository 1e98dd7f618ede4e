#pragma once
// What the garage shows besides prices: the roster's cars in garage order (scenes::carFile)
// with each car's name and property rows from its car file, and the paint and tint palettes
// (content/garage/palette.json, see GaragePalette.h).
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace scenes {

struct CarProperties;

struct RosterCar {
    std::string file;  // relative to the content directory
    std::string name;
    // The property panel's rows, each "CAPTION  value".
    std::string topSpeed, acceleration, grip, drift;
};

// The property panel's rows for a car's measured figures.
RosterCar propertyRows(std::string file, std::string name, const CarProperties& properties);

struct GarageContent {
    static constexpr int swatchCount = 8;

    std::vector<RosterCar> cars;
    std::vector<engine::Color> paint;  // CarsColor: one per car, the swatch hues first
    std::vector<engine::Color> tint;   // glassColor_: the 8 tint swatches

    // A bad car file or palette throws engine::ContentError naming it and the value.
    static GarageContent load();
};

}  // namespace scenes
