/*
 * Reads the two garage palettes and checks the paints against the car files, so the same colour
 * written in two places cannot drift apart unnoticed. Each paint is compared with the car at the
 * same roster position, and the first mismatch stops the read.
 */
#include "scenes/GaragePalette.h"

#include <cstdio>
#include <string>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"
#include "scenes/CarAssembler.h"

namespace scenes {
namespace {

std::string hex(engine::Color c) {
    // Adding 0.5 rounds to the nearest step where a plain cast would cut down: 0.5 gives 128,
    // written as 80.
    const auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    // Exactly a hash sign, six digits and the closing null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

}  // namespace

GaragePalette readGaragePalette(std::string_view file) {
    const engine::ContentNode root =
        engine::ContentDocument::load(engine::contentPath(file)).root();
    root.allowOnly({"CarsColor", "glassColor_"});
    GaragePalette palette;
    const auto paints = root.array("CarsColor", rosterSize, rosterSize);
    for (std::size_t i = 0; i < paints.size(); ++i) {
        const engine::Color paint = paints[i].asColor();
        const std::string car = carFile(static_cast<int>(i));
        const engine::Color own = readCarSummary(engine::contentPath(car)).color;
        // The comparison is exact, and the message gives the car's colour in the form the palette
        // entry needs.
        if (paint != own) paints[i].fail("the own paint of " + car + ", " + hex(own));
        palette.CarsColor.push_back(paint);
    }
    for (const engine::ContentNode& tint : root.array(
             "glassColor_", GaragePalette::swatchNames.size(), GaragePalette::swatchNames.size()))
        palette.glassColor_.push_back(tint.asColor());
    return palette;
}

}  // namespace scenes
