/*
 * Builds the ad test scene in one assembly: the ad manager with its identifiers first, then the
 * panel with its button component, and last the object for leaving.
 */
#include "scenes/AdsTestScene.h"

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/ads/testingads.h"
#include "game/progress/ExitDemo.h"
#include "scenes/Panel.h"

namespace scenes {

void assembleAdsTestScene() {
    const auto identifiers = engine::contentPath(game::testAdIdsFile);
    // Loaded before the assembly starts, so a bad panel file throws before any scene object is
    // created.
    const PanelFile panelFile = PanelFile::load(adsTestPanelFile);
    engine::Runtime::current().assemble([&] {
        engine::SceneObject::create("AdsManager")
            .addComponent<game::AdsManager>()
            .loadIdentifiers(identifiers);
        // The buttons' bindings find the panel's component when the assembly ends.
        const Panel panel = assemblePanel(panelFile);
        panel.object("AdsTestPanel")->addComponent<game::testingads>();
        engine::SceneObject::create("ExitDemo").addComponent<game::ExitDemo>();
    });
}

}  // namespace scenes
