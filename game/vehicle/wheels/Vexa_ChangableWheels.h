#pragma once
// The wheel catalogue: the wheel designs a player can fit to a car, in the order the wheel
// buttons and the stored choice "wheel" number them. Loaded once from
// "Vexa Assets/Vexa_ChangableWheels", which lists one design file per entry
// (content/wheels/*.json); each design's template builds its tyre and rim meshes in code from
// the design's values, so every design looks different wherever it is drawn.
//
// A design faces out along −x, as a left-side wheel does; right-side wheels mirror it.
//
// The class is split by concern across source files of the same name:
//   Vexa_ChangableWheels.cpp       the shared instance
//   Vexa_ChangableWheelsJson.cpp   reading the catalogue and the design files
//   Vexa_ChangableWheelsModel.cpp  the template: tyre and rim meshes from a design
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Mesh;
}

namespace game {

class Vexa_ChangableWheels : public engine::Object {
public:
    enum class RimStyle : std::int32_t {
        Spoked = 0,  // straight spokes from the hub to the rim
        Split = 1,   // each spoke split into a pair of thin ones
        Dish = 2,    // a closed disc, no spokes
    };

    // The values a wheel design is built from.
    struct WheelDesign {
        std::string name;
        float radius = 0.34f;  // m, outside of the tyre
        float width = 0.22f;   // m, across the tread
        RimStyle rimStyle = RimStyle::Spoked;
        float rimRadius = 0.23f;  // m, where the tyre's sidewall meets the rim
        engine::Color rimColor{0.8f, 0.8f, 0.8f, 1};
        engine::Color tyreColor{0.09f, 0.09f, 0.09f, 1};
        int spokeCount = 5;  // 0 for a dish
    };

    // One catalogue entry: the template a wheel swap instantiates, and what it was built from.
    struct ChangableWheels {
        engine::Template wheel;
        WheelDesign design;
    };

    static std::unique_ptr<Vexa_ChangableWheels> instance;

    std::vector<ChangableWheels> wheels;

    static constexpr const char* resourcePath = "Vexa Assets/Vexa_ChangableWheels";

    // The loaded catalogue: loads it on first use; when it cannot be loaded, logs why once
    // and returns nullptr from then on (the file is not read again until resetInstance).
    static Vexa_ChangableWheels* Instance();
    // The loaded catalogue, or the engine::ContentError that refused it: for scene assembly, which
    // must fail when the catalogue is bad.
    static Vexa_ChangableWheels& requireInstance();
    static void resetInstance();

    // Reads a catalogue file and the design files it names (relative to the content
    // directory); a bad file throws engine::ContentError naming the file, the JSON pointer of
    // the bad value and what was expected.
    static std::unique_ptr<Vexa_ChangableWheels> load(const std::filesystem::path& file);
    static WheelDesign loadDesign(const std::filesystem::path& file);

    // The template of a design: a root named after the design with a "Tyre" and a "Rim" child,
    // each drawing its mesh with its own colour. Meshes and materials are built once and shared
    // by every instance.
    static engine::Template makeTemplate(const WheelDesign& design);
    static std::shared_ptr<engine::Mesh> tyreMesh(const WheelDesign& design);
    static std::shared_ptr<engine::Mesh> rimMesh(const WheelDesign& design);
};

}  // namespace game
