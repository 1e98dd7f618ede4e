/*
 * Counts the live, non-persistent objects that carry a marker name and compares each count with
 * what the active scene's kind calls for. The checks run from coarse to fine, a failed load, then
 * an index outside the build, then the markers, and the first mismatch becomes the returned text.
 */
#include "tests/reliability/monkey/LoadedSceneCheck.h"

#include <array>
#include <map>
#include <set>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "scenes/BuildScenes.h"

namespace monkey {
namespace {

// Scene objects that only some kinds of scene have.
constexpr std::array<std::string_view, 6> markers = {
    "MainMenu", "GameManager", "DriftManager", "ExitDemo", "AdsTestPanel", "QualityProbeCanvas"};

// Any index not named here is taken for a level, so a new scene that is not one needs its own
// line, or it will be reported for lacking a GameManager.
std::set<std::string_view> expectedMarkers(int scene) {
    if (scene == scenes::startSceneIndex) return {"MainMenu", "ExitDemo"};
    if (scene == scenes::driftPadSceneIndex) return {"DriftManager", "ExitDemo"};
    if (scene == scenes::adsTestSceneIndex) return {"AdsTestPanel", "ExitDemo"};
    if (scene == scenes::qualityProbeSceneIndex) return {"QualityProbeCanvas"};
    return {"GameManager", "DriftManager"};  // a level
}

}  // namespace

std::optional<std::string> checkOneSceneLoaded(engine::Runtime& runtime) {
    if (runtime.sceneLoadFailure()) return *runtime.sceneLoadFailure();
    const int scene = runtime.activeSceneIndex();
    if (!runtime.scenes().has(scene))
        return "no scene of the build is loaded (index " + std::to_string(scene) + ")";

    std::map<std::string_view, int> found;
    for (const auto& object : runtime.objects()) {
        // Persistent objects outlive scene changes and dead ones may still be in the list, so
        // neither says anything about the loaded scene.
        if (!object->alive() || object->persistent()) continue;
        for (std::string_view marker : markers)
            if (object->name() == marker) ++found[marker];
    }
    const std::set<std::string_view> expected = expectedMarkers(scene);
    for (std::string_view marker : markers) {
        const int want = expected.count(marker) ? 1 : 0;
        // A marker that was never seen reads as 0 here. In a level, a leftover MainMenu gives 1
        // against 0, and a second GameManager gives 2 against 1.
        if (found[marker] != want)
            return "scene " + std::to_string(scene) + " is loaded with " +
                   std::to_string(found[marker]) + " objects named \"" + std::string(marker) +
                   "\" (expected " + std::to_string(want) + ")";
    }
    return std::nullopt;
}

}  // namespace monkey
