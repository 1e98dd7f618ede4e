// The test ad manager in the ad test scene, driven by the simulated services.
#include "game/ads/AdsManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/progress/Progress.h"
#include "scenes/BuildScenes.h"
#include "tests/game/ads/AdsRun.h"

namespace {

using engine::ShowResult;
using game::AdsManager;
using testing_support::AdsRun;
using testing_support::quickServices;

// The ad test scene opened on its own, as it is meant to be: never after the start scene,
// whose controller must not sit beside the manager.
struct AdsTestScene : AdsRun {
    // Hands the ad test scene to AdsRun as the first scene, so the start scene and its controller
    // are not loaded.
    explicit AdsTestScene(const engine::ServiceSettings& s = quickServices())
        : AdsRun(s, scenes::adsTestSceneIndex) {}
    // Dereferences the instance unchecked, so call it only while the scene's manager exists.
    AdsManager& manager() { return *AdsManager::Instance(); }
};

TEST(AdsManager, WithNoNetworkAtStartNeitherServiceIsEverSetUp) {
    engine::ServiceSettings s = quickServices();
    s.reachable = false;
    AdsTestScene run(s);
    // Five seconds is well past the quick initialisation delays of 0.5 and 1 s, so a set-up that
    // was merely late would show.
    run.runSeconds(5);
    EXPECT_EQ(run.video().initializeRequests(), 0);
    EXPECT_FALSE(run.mediation().initialized());
    EXPECT_TRUE(run.mediation().loadRequestTimes().empty());
    EXPECT_EQ(run.mediation().bannerCreations(), 0);
}

TEST(AdsManager, ShowVideoAdsWithNothingReadyInitialisesTheServiceAndStillAsksForTheShow) {
    AdsTestScene run;
    // Copied before the member is cleared, so that the same identifier can be put back for the
    // button's call.
    const std::string gameId = run.manager().VideoGameId;
    run.manager().VideoGameId.clear();  // so its start leaves the video service alone
    run.runSeconds(0.1);
    ASSERT_EQ(run.video().initializeRequests(), 0);

    run.manager().VideoGameId = gameId;
    run.ui.tap("showvideoaddButton");
    EXPECT_EQ(run.video().initializeRequests(), 1);
    // Initialisation takes a second, so the service cannot be ready yet, but the request is still
    // made and counted.
    EXPECT_EQ(run.video().showRequests(), 1);
    EXPECT_EQ(run.video().gameId(), gameId);
}

TEST(AdsManager, RewardedOutcomesAreReportedOnceToTheFirstWhoAsks) {
    engine::ServiceSettings s = quickServices();
    // One result for each of the three shows below, in order.
    s.video.results = {ShowResult::Finished, ShowResult::Finished, ShowResult::Skipped};
    AdsTestScene run(s);
    run.runSeconds(1.6);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(run.manager().IsVideoAdsRewardedVideoReady()) << "video " << i;
        run.manager().ShowRewardedVideoAds();
        // Covers the three-second video and the half-second load of the next one, so the readiness
        // check at the top of the loop passes again.
        run.runSeconds(3.6);
    }
    // Asking clears the outcome. It is a flag and not a count, so two finished videos give one
    // true and then false, while the skipped one is kept separately.
    EXPECT_TRUE(run.manager().IsRewardedVideoWatched());  // two watched: reported once
    EXPECT_FALSE(run.manager().IsRewardedVideoWatched());
    EXPECT_TRUE(run.manager().IsRewardedVideoSkipped());
    EXPECT_FALSE(run.manager().IsRewardedVideoSkipped());
    EXPECT_FALSE(run.manager().IsRewardedVideoFailed());
    // The log still shows both finished videos, which the single flag cannot.
    EXPECT_EQ(
        engine::Log::count(engine::LogLevel::Debug, "Watched full Video . Result was :: Finished"),
        2u);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Debug, "No award given. Result was :: Skipped"),
              1u);
    EXPECT_EQ(game::balance(), 10000.0f);  // no coins from the test manager
}

TEST(AdsManager, TheTestPanelsButtonsShowAndHideTheBannerAndShowAnInterstitial) {
    AdsTestScene run;
    run.runSeconds(2);  // initialised, an interstitial loaded, the banner created
    run.ui.tap("showbanerButton");
    // The strip is looked up by object name: it exists while the banner is shown and is gone once
    // it is hidden.
    EXPECT_NE(run.rt.find("AdBannerStrip"), nullptr);
    run.ui.tap("hidebanerButton");
    EXPECT_EQ(run.rt.find("AdBannerStrip"), nullptr);
    run.ui.tap("showfullscreenaddButton");
    EXPECT_EQ(run.mediation().interstitialShows(), 1);
    EXPECT_EQ(run.rt.scenes().name(scenes::adsTestSceneIndex), "AdsTest");
}

TEST(AdsManager, AResultHandedOverTwiceIsHandledOnce) {
    engine::ServiceSettings s = quickServices();
    // The service hands each result over twice, so the manager has to ignore the repeat.
    s.video.resultDeliveries = 2;
    AdsTestScene run(s);
    run.runSeconds(1.6);
    engine::Log::clear();
    run.manager().ShowRewardedVideoAds();
    run.runSeconds(3.6);
    EXPECT_TRUE(run.manager().IsRewardedVideoWatched());
    EXPECT_FALSE(run.manager().IsRewardedVideoWatched());
    // This count is what catches a repeat: two deliveries handled before the flag is read would
    // still give one true and then false above, but would log the line twice.
    EXPECT_EQ(
        engine::Log::count(engine::LogLevel::Debug, "Watched full Video . Result was :: Finished"),
        1u);
}

}  // namespace
