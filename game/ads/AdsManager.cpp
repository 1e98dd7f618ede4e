/*
 * Drives both ad services for a scene that polls for outcomes. Once the instance is claimed,
 * onStart sets up the services if the network is reachable. A rewarded video's result comes back
 * through routeVideoResult and raises one of three flags, which the IsRewardedVideo calls read and
 * clear. The identifiers have to be in place before onStart, which passes them on as they are
 * then.
 */
#include "game/ads/AdsManager.h"

#include <utility>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/services/Services.h"
#include "game/ads/AdIdentifierForms.h"
#include "game/ads/PersistentInstance.h"
#include "game/ads/VideoResultRoute.h"

namespace game {
namespace {

using engine::Log;
using engine::Services;
using engine::ShowResult;

// Asked afresh on each call, so a connection that comes or goes during the run is noticed.
bool reachable() {
    return engine::Application::internetReachability() !=
           engine::InternetReachability::NotReachable;
}

// Returns the flag and clears it.
bool takeFlag(bool& flag) {
    return std::exchange(flag, false);
}

}  // namespace

AdsManager* AdsManager::Instance() {
    return persistentInstance(_instance);
}

void AdsManager::loadIdentifiers(const std::filesystem::path& file) {
    const engine::ContentNode root = engine::ContentDocument::load(file).root();
    root.allowOnly({"MediationSdkKey", "InterstitialAdUnitId", "BannerAdUnitId", "VideoGameId"});
    // The members are assigned one by one: if the third is refused, the first two already hold the
    // new values.
    MediationSdkKey = ad_forms::sdkKey(root, "MediationSdkKey");
    InterstitialAdUnitId = ad_forms::adUnitId(root, "InterstitialAdUnitId");
    BannerAdUnitId = ad_forms::adUnitId(root, "BannerAdUnitId");
    VideoGameId = ad_forms::videoGameId(root, "VideoGameId");
}

void AdsManager::onCreate() {
    claimPersistentInstance(_instance, *this);
}

void AdsManager::onStart() {
    if (_instance.tryGet() != this) return;  // a copy on its way out
    // Offline at start, neither service is set up here. ShowVideoAds can still initialise the
    // video service later, but mediation then needs another InitializeMediation call.
    if (!reachable()) return;
    if (!VideoGameId.empty()) InitVideoAds();
    InitializeMediation();
}

void AdsManager::InitVideoAds() {
    engine::VideoAdService& video = Services::videoAds();
    if (reachable() && !video.isReady()) video.initialize(VideoGameId, false);
}

void AdsManager::ShowVideoAds() {
    if (!reachable()) return;
    engine::VideoAdService& video = Services::videoAds();
    if (!video.isReady()) {
        if (VideoGameId.empty()) return;
        video.initialize(VideoGameId, false);
    }
    video.show();
}

bool AdsManager::IsVideoAdsRewardedVideoReady() const {
    return reachable() && Services::videoAds().isReady(rewardedPlacement);
}

void AdsManager::ShowRewardedVideoAds() {
    if (reachable()) VideoRewarded();
}

// Checks the placement but not the network; ShowRewardedVideoAds adds that check.
void AdsManager::VideoRewarded() {
    engine::VideoAdService& video = Services::videoAds();
    if (!video.isReady(rewardedPlacement)) return;
    video.show(rewardedPlacement, routeVideoResult(*this, &AdsManager::HandleRewardedResult));
}

// Raises one flag and leaves the other two as they are. A skipped video followed by a finished one
// therefore leaves both flags set until each is read.
void AdsManager::HandleRewardedResult(ShowResult result) {
    const std::string name(engine::showResultName(result));
    Log::debug(name);
    switch (result) {
        case ShowResult::Finished:
            Log::debug("Watched full Video . Result was :: " + name);
            IsRewardedWatched = true;
            break;
        case ShowResult::Skipped:
            Log::debug("No award given. Result was :: " + name);
            IsRewardedSkipped = true;
            break;
        case ShowResult::Failed:
            Log::debug("No award given. Result was :: " + name);
            IsRewardedFailed = true;
            break;
    }
}

// A second call after the same video returns false, so only one reader can learn of an outcome.
bool AdsManager::IsRewardedVideoWatched() {
    return takeFlag(IsRewardedWatched);
}

bool AdsManager::IsRewardedVideoSkipped() {
    return takeFlag(IsRewardedSkipped);
}

bool AdsManager::IsRewardedVideoFailed() {
    return takeFlag(IsRewardedFailed);
}

}  // namespace game
