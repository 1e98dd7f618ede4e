// A UI panel file (content/ui/*.json) on any text: it is refused with a ContentError, or the
// panel is built and a frame runs with it.
#include <cstddef>
#include <cstdint>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzScratch.h"
#include "scenes/Panel.h"
#include "scenes/PanelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzScratch::get();
    engine::Runtime runtime;
    try {
        const engine::ContentDocument document =
            engine::ContentDocument::parse(fuzz::FuzzScratch::text(data, size), "fuzz/panel.json");
        const scenes::PanelFile panel = scenes::PanelFile::read(document.root());
        scenes::assemblePanel(panel);
        runtime.frame(1.0 / 60);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
