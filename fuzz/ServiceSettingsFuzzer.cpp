// The ad and analytics services' settings (content/services.json, --services) on any text:
// they are refused with a ContentError or read whole.
#include <cstddef>
#include <cstdint>

#include "engine/content/ContentError.h"
#include "engine/services/ServiceSettings.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file =
        fuzz::FuzzScratch::get().writeContent("services.json", data, size);
    try {
        engine::loadServiceSettings(file);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
