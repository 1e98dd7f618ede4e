#pragma once
// The one ad controller of the run: it lives from the start scene to the end of the process,
// initialises both ad services, keeps an interstitial loaded, creates the banner and shows
// videos. A finished rewarded video gives the player 5000 coins, once however often its result
// is handed over, and saves the store at once.
// Every identifier comes from its ad configuration (IdsContainer).
//
// Put it on an object of its own: a second controller (in a later scene) destroys its whole
// object.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/VideoAdService.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/MediationClient.h"

namespace game {

class AdsController : public MediationClient {
public:
    static constexpr const char* rewardedPlacement = "rewardedVideo";
    static constexpr float rewardCoins = 5000;  // coins

    static inline engine::Ref<AdsController> _instance;

    std::shared_ptr<const Ad_Ids> IdsContainer;  // designer-set

    // The controller, or the first one in the loaded scenes (which then becomes it and survives
    // scene loads); nullptr when there is none.
    static AdsController* Instance();

    void onCreate() override;
    void onStart() override;

    void InitializeVideoNetwork();
    void ShowVideo();
    void ShowRewardedVideo();
    bool IsRewardedVideoReady() const;
    void HandleShowResult(engine::ShowResult result);
    void ShowVideoInterstitial();

    // The configuration; throws a missing-reference error when none is set.
    const Ad_Ids& ids() const;

protected:
    std::string mediationSdkKey() const override { return ids().MediationSdkKey; }
    std::string interstitialAdUnitId() const override { return ids().InterstitialAdUnitId; }
    std::string bannerAdUnitId() const override { return ids().BannerAdUnitId; }
};

}  // namespace game
