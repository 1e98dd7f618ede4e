/*
 * Runs the ads of the whole game from one surviving controller. onCreate claims the shared
 * instance, and onStart then sets up mediation through the base class and the video network here.
 * A rewarded video's result travels through routeVideoResult to HandleShowResult, which pays the
 * coins.
 */
#include "game/ads/AdsController.h"

#include "engine/core/Log.h"
#include "engine/services/MediationService.h"
#include "engine/services/Services.h"
#include "engine/store/ProgressStore.h"
#include "game/ads/PersistentInstance.h"
#include "game/ads/VideoResultRoute.h"
#include "game/progress/Progress.h"

namespace game {

using engine::Log;
using engine::Services;

AdsController* AdsController::Instance() {
    return persistentInstance(_instance);
}

void AdsController::onCreate() {
    claimPersistentInstance(_instance, *this);
}

void AdsController::onStart() {
    // A copy is destroyed at the end of the frame it was created in; its start may still come
    // first, and must not set up a second set of handlers.
    if (_instance.tryGet() != this) return;
    InitializeMediation();
    InitializeVideoNetwork();
}

// The base class's identifier getters come through here as well, so a missing configuration stops
// mediation calls with the same named error.
const Ad_Ids& AdsController::ids() const {
    if (!IdsContainer)
        throw engine::MissingReferenceError(
            "missing reference: AdsController.IdsContainer is not assigned");
    return *IdsContainer;
}

void AdsController::InitializeVideoNetwork() {
    engine::VideoAdService& video = Services::videoAds();
    if (!video.isInitialized()) video.initialize(ids().VideoGameId, false);
}

void AdsController::ShowVideo() {
    engine::VideoAdService& video = Services::videoAds();
    if (video.isReady()) video.show();
}

void AdsController::ShowRewardedVideo() {
    engine::VideoAdService& video = Services::videoAds();
    // When the placement is not ready, no result is routed, so a caller waiting for one hears
    // nothing.
    if (!video.isReady(rewardedPlacement)) return;
    video.show(rewardedPlacement, routeVideoResult(*this, &AdsController::HandleShowResult));
}

bool AdsController::IsRewardedVideoReady() const {
    return Services::videoAds().isReady(rewardedPlacement);
}

void AdsController::HandleShowResult(engine::ShowResult result) {
    // A skipped or failed video leaves the balance alone. A finished one takes 1200 coins to 6200.
    if (result != engine::ShowResult::Finished) return;
    setBalance(balance() + rewardCoins);
    engine::ProgressStore::current().save();
    Log::debug("award given");
}

void AdsController::ShowVideoInterstitial() {
    // The video network is asked first and the mediation interstitial is the fallback; with
    // neither ready, nothing is shown.
    if (Services::videoAds().isReady()) {
        ShowVideo();
    } else if (Services::mediation().isInterstitialReady(ids().InterstitialAdUnitId)) {
        Services::mediation().showInterstitial(ids().InterstitialAdUnitId);
    }
}

}  // namespace game
