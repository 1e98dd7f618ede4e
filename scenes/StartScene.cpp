#include "scenes/StartScene.h"

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/AdsController.h"
#include "game/boot/InitializeAds.h"
#include "game/progress/ExitDemo.h"

namespace scenes {

void assembleStartScene() {
    const auto ids = game::Ad_Ids::load(engine::contentPath(game::adIdsFile));
    engine::Runtime::current().assemble([&] {
        engine::SceneObject::create("AdsController")
            .addComponent<game::AdsController>()
            .IdsContainer = ids;
        engine::SceneObject::create("InitializeAds").addComponent<game::InitializeAds>();
        engine::SceneObject::create("ExitDemo").addComponent<game::ExitDemo>();
    });
}

}  // namespace scenes
