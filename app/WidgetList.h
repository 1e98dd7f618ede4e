#pragma once
// `sideslip --list-widgets SCENE`: assembles one scene of the build without a window, on the
// 1280 × 720 reference screen, and prints its widgets (every object with a canvas or a UI rect,
// in assembly order) as a Markdown table: name, parent, type, active, centre and size in canvas
// units, and the calls its clicks and value changes are bound to. Scenario files and tests address widgets by
// these names; docs/widgets.md holds the start scene's and the drift pad's tables.
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Runtime;
class SceneList;
}  // namespace engine

namespace app {

// The build index of the scene named by its index ("8") or its name ("DriftPad").
std::optional<int> findScene(const engine::SceneList& scenes, const std::string& which);

std::string widgetTable(const engine::Runtime& runtime);

// Exit status: 0 listed, 1 the scene failed to assemble, 2 no such scene.
int runListWidgets(const Options& options);

}  // namespace app
