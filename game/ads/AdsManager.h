#pragma once
// A self-contained ad manager for the ad test panel: the same mediation work as the ad
// controller with identifiers of its own, a reachability check before the video service is
// touched, and the outcome of a rewarded video kept in read-and-clear flags instead of coins.
//
// It lives in the ad test scene only, never beside the ad controller: two managers would
// answer every mediation event twice.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/services/VideoAdService.h"
#include "game/ads/MediationClient.h"

namespace game {

class AdsManager : public MediationClient {
public:
    static constexpr const char* rewardedPlacement = "rewardedVideo";

    static inline engine::Ref<AdsManager> _instance;

    // Settings: filled from content (loadIdentifiers); a scene may set its own.
    std::string MediationSdkKey;
    std::string InterstitialAdUnitId;
    std::string BannerAdUnitId;
    std::string VideoGameId;

    bool IsRewardedWatched = false;
    bool IsRewardedSkipped = false;
    bool IsRewardedFailed = false;

    static AdsManager* Instance();

    // Reads the four identifiers; throws ContentError naming a member of the wrong form.
    void loadIdentifiers(const std::filesystem::path& file);

    void onCreate() override;
    void onStart() override;

    void InitVideoAds();
    void ShowVideoAds();
    bool IsVideoAdsRewardedVideoReady() const;
    void ShowRewardedVideoAds();
    void VideoRewarded();
    void HandleRewardedResult(engine::ShowResult result);
    bool IsRewardedVideoWatched();
    bool IsRewardedVideoSkipped();
    bool IsRewardedVideoFailed();

protected:
    std::string mediationSdkKey() const override { return MediationSdkKey; }
    std::string interstitialAdUnitId() const override { return InterstitialAdUnitId; }
    std::string bannerAdUnitId() const override { return BannerAdUnitId; }
};

// Relative to the content directory.
inline constexpr std::string_view testAdIdsFile = "ads/test_ad_ids.json";

}  // namespace game
