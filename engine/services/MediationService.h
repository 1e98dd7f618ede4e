#pragma once
// The ad-mediation service: one SDK key, one initialisation, interstitials loaded, tested,
// shown and reported through events, and banners at a screen position.
//
// Events are raised at the start of a frame (the service hands them to the main thread there),
// never from inside one of the calls below.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/StaticEvent.h"

namespace engine {

enum class BannerPosition { TopCenter, BottomCenter };

class MediationService {
public:
    virtual ~MediationService() = default;

    virtual void setSdkKey(const std::string& key) = 0;
    // Asks the service to initialise; sdkInitialized is raised when it is done. A second
    // request, pending or done, is ignored.
    virtual void initializeSdk() = 0;

    virtual void loadInterstitial(const std::string& adUnitId) = 0;
    virtual bool isInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void showInterstitial(const std::string& adUnitId) = 0;

    // Created hidden.
    virtual void createBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void setBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void showBanner(const std::string& adUnitId) = 0;
    virtual void hideBanner(const std::string& adUnitId) = 0;

    StaticEvent<> sdkInitialized;
    StaticEvent<std::string> interstitialLoaded;              // ad unit
    StaticEvent<std::string, int> interstitialLoadFailed;     // ad unit, error code
    StaticEvent<std::string, int> interstitialDisplayFailed;  // ad unit, error code
    StaticEvent<std::string> interstitialHidden;              // ad unit
};

}  // namespace engine
