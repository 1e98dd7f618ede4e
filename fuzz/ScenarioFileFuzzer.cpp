// A scenario file (--script) on any text: the parser throws nothing but ScenarioError.
#include <cstddef>
#include <cstdint>

#include "app/ScenarioError.h"
#include "app/ScenarioFile.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzScratch::get();
    try {
        app::ScenarioFile::parse(fuzz::FuzzScratch::text(data, size), "fuzz.json", 60);
    } catch (const app::ScenarioError&) {
    }
    return 0;
}
