#include "scenes/GarageContent.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/NumberRange.h"

namespace scenes {
namespace {

using engine::ContentNode;
using engine::NumberRange;

ContentNode rootOf(std::string_view file) {
    return engine::ContentDocument::load(engine::contentPath(file)).root();
}

// "CAPTION  value unit", or a dash for a property the file leaves out.
std::string row(const char* caption, const std::optional<ContentNode>& properties,
                std::string_view key, NumberRange range, const char* format) {
    std::string value = "-";
    if (properties && properties->has(key)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, properties->number(key, range));
        value = buffer;
    }
    return std::string(caption) + "  " + value;
}

RosterCar readCar(const std::string& file) {
    const ContentNode car = rootOf(file);
    RosterCar described{file, car.string("displayName", car.string("name", file)), {}, {}, {}, {}};
    const auto properties = car.optionalMember("properties");
    if (properties) properties->allowOnly({"topSpeed", "acceleration", "grip", "drift"});
    described.topSpeed =
        row("TOP SPEED", properties, "topSpeed", NumberRange::between(0, 1000), "%.0f km/h");
    described.acceleration =
        row("0-100 KM/H", properties, "acceleration", NumberRange::between(0, 600), "%.1f s");
    described.grip = row("GRIP", properties, "grip", NumberRange::between(0, 100), "%.2f");
    described.drift = row("DRIFT", properties, "drift", NumberRange::between(0, 100), "%.2f");
    return described;
}

std::vector<engine::Color> colours(const ContentNode& palette, std::string_view key,
                                   std::size_t least, std::size_t most) {
    std::vector<engine::Color> out;
    for (const ContentNode& c : palette.array(key, least, most)) out.push_back(c.asColor());
    return out;
}

}  // namespace

GarageContent GarageContent::load(std::string_view roster, std::string_view palette) {
    GarageContent garage;
    const ContentNode list = rootOf(roster);
    list.allowOnly({"cars"});
    for (const ContentNode& file : list.array("cars", 1, mostCars))
        garage.cars.push_back(readCar(file.asString()));

    const ContentNode paletteRoot = rootOf(palette);
    paletteRoot.allowOnly({"paint", "tint", "glass"});
    garage.paint = colours(paletteRoot, "paint",
                           std::max<std::size_t>(swatchCount, garage.cars.size()), mostCars);
    garage.tint = colours(paletteRoot, "tint", swatchCount, swatchCount);
    garage.glass = paletteRoot.color("glass");
    return garage;
}

}  // namespace scenes
