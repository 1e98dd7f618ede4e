// A car file (content/cars/*.json) on any text: it is refused with a ContentError, or the car
// is built and drives three frames.
#include <cstddef>
#include <cstdint>

#include "engine/content/ContentError.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzScratch.h"
#include "scenes/CarAssembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file =
        fuzz::FuzzScratch::get().writeContent("car.json", data, size);
    engine::Runtime runtime;
    try {
        scenes::assembleCar(file, {0, 1, 0}, engine::Quaternion::identity());
        for (int frame = 0; frame < 3; ++frame) runtime.frame(1.0 / 60);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
