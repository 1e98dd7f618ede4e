/*
 * Starts mediation first and the video network second, both through the shared AdsController;
 * without a controller it returns before either request.
 */
#include "game/boot/InitializeAds.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsController.h"

namespace game {

void InitializeAds::onStart() {
    AdsController* controller = AdsController::Instance();
    if (!controller) {
        engine::Log::warning("InitializeAds: there is no AdsController in this run; ads stay off");
        return;
    }
    controller->InitializeMediation();
    controller->InitializeVideoNetwork();
    // Reports that both requests were made; no result of either is checked here.
    if (controller->ids().ShowDebugs) engine::Log::debug("<color=green> Ads Initialized </color>");
}

void InitializeAds::LoadMainMenu() {
    engine::Runtime::current().loadScene(mainMenuSceneIndex);
}

}  // namespace game
