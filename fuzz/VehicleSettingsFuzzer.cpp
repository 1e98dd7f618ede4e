// The vehicle settings asset (resources/Vexa Assets/Vexa_Settings.json) on any text: it is
// refused with a ContentError or read whole.
#include <cstddef>
#include <cstdint>

#include "engine/content/ContentError.h"
#include "fuzz/FuzzScratch.h"
#include "game/vehicle/settings/Vexa_Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file =
        fuzz::FuzzScratch::get().writeContent("settings.json", data, size);
    try {
        game::Vexa_Settings::load(file);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
