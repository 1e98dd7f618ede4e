/*
 * Collects the garage's display data: for each roster position it reads the car file and formats
 * its figures as text rows, then it adds the two colour palettes. Any failure throws out of the
 * load, so no partly filled garage is returned.
 */
#include "scenes/GarageContent.h"

#include <cstdio>

#include "engine/content/ContentPaths.h"
#include "scenes/CarAssembler.h"
#include "scenes/GaragePalette.h"

namespace scenes {
namespace {

std::string row(const char* caption, const char* format, float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
    return std::string(caption) + "  " + buffer;
}

}  // namespace

RosterCar propertyRows(std::string file, std::string name, const CarProperties& properties) {
    // The values fill RosterCar by position; reordering its string fields would still compile but
    // mix up the rows.
    return {std::move(file),
            std::move(name),
            row("TOP SPEED", "%.0f km/h", properties.topSpeed),
            row("0-100 KM/H", "%.1f s", properties.acceleration),
            row("GRIP", "%.2f g", properties.grip),
            row("DRIFT", "%.0f deg", properties.drift)};
}

GarageContent GarageContent::load() {
    GarageContent garage;
    for (int i = 0; i < rosterSize; ++i) {
        const std::string file = carFile(i);
        const CarSummary summary = readCarSummary(engine::contentPath(file));
        garage.cars.push_back(propertyRows(file, summary.displayName, summary.properties));
    }
    const GaragePalette palette = readGaragePalette();
    garage.paint = palette.CarsColor;
    garage.tint = palette.glassColor_;
    return garage;
}

}  // namespace scenes
