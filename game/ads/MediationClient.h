#pragma once
// What both ad managers do with the mediation service, with the identifiers each one supplies:
// initialise it, keep an interstitial loaded (retrying a failed load with a back-off), create
// the banner, and show or hide them on request.
//
// The SDK-initialised handler is registered once and the interstitial handlers and the banner
// are set up once, however often initialisation is asked for: a second set of handlers would
// answer every event twice and double every retry.
#include <string>

#include "engine/core/Component.h"

namespace game {

class MediationClient : public engine::Behaviour {
public:
    static constexpr int longestBackOffPower = 6;  // waits stop growing at 2^6 = 64 s

    // Consecutive interstitial load failures since the last successful load.
    int interstitialRetryAttempt = 0;

    void InitializeMediation();
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void InitializeBannerAds();
    void ShowBanner();
    void HideBanner();
    void ShowFullscreenAd();
    // The banner has been made (the service initialised), so showing it shows something.
    bool bannerCreated() const { return mediationSetUp_; }

protected:
    virtual std::string mediationSdkKey() const = 0;
    virtual std::string interstitialAdUnitId() const = 0;
    virtual std::string bannerAdUnitId() const = 0;

private:
    void OnSdkInitializedEvent();

    bool initializedHandlerRegistered_ = false;
    bool mediationSetUp_ = false;
};

}  // namespace game
