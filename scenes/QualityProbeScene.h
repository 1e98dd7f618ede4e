#pragma once
// The scene the window draws on a first start to measure what the machine affords: the
// showroom with the first car on its turntable and the orbit camera turning, under a title
// (content/ui/quality_probe.json). It holds no game logic and writes nothing to the store.
namespace scenes {

void assembleQualityProbe();

}  // namespace scenes
