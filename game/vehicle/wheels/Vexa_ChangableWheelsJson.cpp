// Reading the wheel catalogue and its design files from JSON.
//
//   catalogue: { "wheels": [ { "wheel": "wheels/street_five.json" }, ... ] }
//   design:    { "name": "Street Five", "radius": 0.34, "width": 0.22, "tyreColor": "#171717",
//                "rim": { "style": "Spoked", "radius": 0.23, "color": "#c8c8c8", "spokes": 5 } }
//
// Every design value is checked on load, so a design that would build a broken mesh (a rim
// wider than its tyre, a dish with spokes) is refused with the place of the bad value.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"

namespace game {

namespace {

using engine::ContentNode;
using engine::NumberRange;
using Design = Vexa_ChangableWheels::WheelDesign;
using RimStyle = Vexa_ChangableWheels::RimStyle;

constexpr int minSpokes = 3;   // fewer would not hold a rim
constexpr int maxSpokes = 12;  // beyond that the spokes overlap at the hub

std::filesystem::path designFile(const ContentNode& entry) {
    const std::string relative = entry.string("wheel");
    try {
        return engine::contentPath(relative);
    } catch (const engine::ContentError&) {
        entry.member("wheel").fail("a design file relative to the content directory");
    }
}

void readRim(const ContentNode& rim, Design& design) {
    rim.allowOnly({"style", "radius", "color", "spokes"});
    design.rimStyle = static_cast<RimStyle>(rim.choice("style", {"Spoked", "Split", "Dish"}));
    design.rimRadius = static_cast<float>(rim.number("radius", NumberRange::above(0)));
    if (design.rimRadius >= design.radius)
        rim.member("radius").fail("a rim radius below the tyre radius " +
                                  std::to_string(design.radius));
    design.rimColor = rim.color("color");
    if (design.rimStyle == RimStyle::Dish) {
        design.spokeCount = 0;
        if (rim.has("spokes") && rim.integer("spokes") != 0)
            rim.member("spokes").fail("0 spokes or none, as a dish has no spokes");
    } else {
        design.spokeCount = rim.integer("spokes", NumberRange::between(minSpokes, maxSpokes));
    }
}

}  // namespace

Vexa_ChangableWheels::WheelDesign Vexa_ChangableWheels::loadDesign(
    const std::filesystem::path& file) {
    const ContentNode root = engine::ContentDocument::load(file).root();
    if (!root.json().is_object()) root.fail("an object describing a wheel design");
    root.allowOnly({"name", "radius", "width", "tyreColor", "rim"});
    Design design;
    design.name = root.string("name");
    if (design.name.empty()) root.member("name").fail("a design name");
    design.radius = static_cast<float>(root.number("radius", NumberRange::aboveUpTo(0, 5)));  // m
    design.width = static_cast<float>(root.number("width", NumberRange::aboveUpTo(0, 5)));    // m
    design.tyreColor = root.color("tyreColor", design.tyreColor);
    readRim(root.member("rim"), design);
    return design;
}

std::unique_ptr<Vexa_ChangableWheels> Vexa_ChangableWheels::load(
    const std::filesystem::path& file) {
    const ContentNode root = engine::ContentDocument::load(file).root();
    if (!root.json().is_object()) root.fail("an object");
    root.allowOnly({"wheels"});
    auto catalogue = std::make_unique<Vexa_ChangableWheels>();
    for (const ContentNode& entry : root.array("wheels", 1)) {
        entry.allowOnly({"wheel"});
        const Design design = loadDesign(designFile(entry));
        catalogue->wheels.push_back({makeTemplate(design), design});
    }
    return catalogue;
}

}  // namespace game
