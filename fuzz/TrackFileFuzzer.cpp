// A track file (content/tracks/level*.json) on any text: it is refused with a ContentError, or
// the track is built and a frame runs on it.
#include <cstddef>
#include <cstdint>

#include "engine/content/ContentError.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzScratch.h"
#include "scenes/Track.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file =
        fuzz::FuzzScratch::get().writeContent("track.json", data, size);
    engine::Runtime runtime;
    try {
        scenes::assembleTrack(file);
        runtime.frame(1.0 / 60);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
