// The smaller content files on any text; the first byte picks the reader: the ground
// materials, the wheel catalogue and a wheel design, the ad identifiers, the test panel's ad
// identifiers, the cross-promotion pages, the garage palette, the camera views, the drift pad
// and a test pad. Each refuses its file with a ContentError or reads it whole (the pads and the
// wheel design are built, and a frame runs).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "fuzz/FuzzScratch.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/AdsManager.h"
#include "game/ads/PromotionLinks.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "scenes/ChaseCamera.h"
#include "scenes/DriftPadScene.h"
#include "scenes/GaragePalette.h"
#include "scenes/TestTrack.h"

namespace {

using Reader = std::function<void(const std::filesystem::path& file)>;

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all = {
        [](const std::filesystem::path& file) { game::Vexa_GroundMaterials::load(file); },
        [](const std::filesystem::path& file) { game::Vexa_ChangableWheels::load(file); },
        [](const std::filesystem::path& file) { game::Vexa_ChangableWheels::loadDesign(file); },
        [](const std::filesystem::path& file) { game::Ad_Ids::load(file); },
        [](const std::filesystem::path& file) {
            engine::SceneObject::create("Ads").addComponent<game::AdsManager>().loadIdentifiers(
                file);
        },
        [](const std::filesystem::path& file) { game::PromotionLinks::load(file); },
        [](const std::filesystem::path&) { scenes::readGaragePalette("fuzz/input.json"); },
        [](const std::filesystem::path&) { scenes::readChaseCamera("fuzz/input.json"); },
        [](const std::filesystem::path&) { scenes::assembleDriftPad("fuzz/input.json"); },
        [](const std::filesystem::path& file) { scenes::assembleTestTrack(file); },
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::filesystem::path file =
        fuzz::FuzzScratch::get().writeContent("input.json", data + 1, size - 1);
    engine::Runtime runtime;
    try {
        readers()[data[0] % readers().size()](file);
        runtime.frame(1.0 / 60);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
