/*
 * Keeps a cycle of interstitial loads going on the mediation service. InitializeMediation starts
 * the SDK, whose initialised event sets up the interstitial handlers and the banner. From then on
 * a failed load schedules a retry, while a dismissed or undisplayable ad starts the next load at
 * once. The derived class supplies the identifiers, which are asked for at each use.
 */
#include "game/ads/MediationClient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/MediationService.h"
#include "engine/services/Services.h"

namespace game {

using engine::Log;
using engine::Services;

void MediationClient::InitializeMediation() {
    engine::MediationService& mediation = Services::mediation();
    if (!initializedHandlerRegistered_) {
        // Subscribed before initializeSdk, so the event is not missed even if it is raised during
        // that call.
        mediation.sdkInitialized.subscribe(*this, [this] { OnSdkInitializedEvent(); });
        initializedHandlerRegistered_ = true;
    }
    mediation.setSdkKey(mediationSdkKey());
    mediation.initializeSdk();
}

void MediationClient::OnSdkInitializedEvent() {
    Log::debug("Mediation SDK is initialized");
    // The guard sits here and not in the two setup functions, which would subscribe or create
    // again if called directly.
    if (mediationSetUp_) return;
    mediationSetUp_ = true;
    InitializeInterstitialAds();
    InitializeBannerAds();
}

void MediationClient::InitializeInterstitialAds() {
    engine::MediationService& mediation = Services::mediation();
    mediation.interstitialLoaded.subscribe(
        *this, [this](const std::string& id) { OnInterstitialLoadedEvent(id); });
    mediation.interstitialLoadFailed.subscribe(
        *this, [this](const std::string& id, int code) { OnInterstitialFailedEvent(id, code); });
    mediation.interstitialDisplayFailed.subscribe(*this, [this](const std::string& id, int code) {
        InterstitialFailedToDisplayEvent(id, code);
    });
    mediation.interstitialHidden.subscribe(
        *this, [this](const std::string& id) { OnInterstitialDismissedEvent(id); });
    // Comes after the subscriptions, so the first load's outcome finds its handlers in place.
    LoadInterstitial();
}

void MediationClient::LoadInterstitial() {
    Services::mediation().loadInterstitial(interstitialAdUnitId());
}

void MediationClient::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/) {
    Log::debug("Interstitial loaded");
    // The next failure starts again from the shortest wait.
    interstitialRetryAttempt = 0;
}

void MediationClient::OnInterstitialFailedEvent(const std::string& /*adUnitId*/, int errorCode) {
    // Counted before the delay is worked out, so the first failure waits 2^1 = 2 s, the second 4
    // s, and the sixth and later ones 64 s.
    ++interstitialRetryAttempt;
    const double delay = std::pow(2.0, std::min(longestBackOffPower, interstitialRetryAttempt));
    Log::debug("Interstitial failed to load with error code: " + std::to_string(errorCode));
    callLater("LoadInterstitial", static_cast<float>(delay), [this] { LoadInterstitial(); });
}

void MediationClient::InterstitialFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                       int errorCode) {
    Log::debug("Interstitial failed to display with error code: " + std::to_string(errorCode));
    // No back-off here, and the failure count stays as it was: it counts failed loads only.
    LoadInterstitial();
}

void MediationClient::OnInterstitialDismissedEvent(const std::string& /*adUnitId*/) {
    Log::debug("Interstitial dismissed");
    LoadInterstitial();
}

void MediationClient::InitializeBannerAds() {
    engine::MediationService& mediation = Services::mediation();
    // Creating the banner is separate from showing it, which is left to ShowBanner.
    mediation.createBanner(bannerAdUnitId(), engine::BannerPosition::TopCenter);
    mediation.setBannerBackgroundColor(bannerAdUnitId(), engine::Color(0, 0, 0, 1));
}

void MediationClient::ShowBanner() {
    Services::mediation().showBanner(bannerAdUnitId());
}

void MediationClient::HideBanner() {
    Services::mediation().hideBanner(bannerAdUnitId());
}

void MediationClient::ShowFullscreenAd() {
    engine::MediationService& mediation = Services::mediation();
    // With no interstitial ready the request is dropped, not queued; loading is left to the event
    // handlers.
    if (mediation.isInterstitialReady(interstitialAdUnitId()))
        mediation.showInterstitial(interstitialAdUnitId());
}

}  // namespace game
