// The ad controller and its facade, driven by the simulated services and the engine clock.
#include "game/ads/AdsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/MediationService.h"
#include "game/ads/AdCallBacks.h"
#include "game/progress/Progress.h"
#include "game/progress/ProgressKeys.h"
#include "tests/game/ads/AdsRun.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::ShowResult;
using game::AdCallBacks;
using game::AdsController;
using testing_support::AdsRun;
using testing_support::quickServices;

// Every load fails and is answered without a delay, so the gaps between requests come almost
// wholly from the controller's own back-off.
engine::ServiceSettings noFill() {
    engine::ServiceSettings s = quickServices();
    s.mediation.fillRate = 0;
    s.mediation.loadDelay = 0;
    return s;
}

// Load request times relative to the first one, in seconds of game time.
std::vector<double> sinceFirst(const std::vector<double>& times) {
    // An empty list is fine here: front() is read only inside the loop.
    std::vector<double> out;
    for (double t : times) out.push_back(t - times.front());
    return out;
}

// The check accepts from the expected time up to 0.2 s later, and nothing earlier. Eight retries,
// each late by a frame of 1/60 s, add up to about 0.13 s, which fits. A size mismatch returns
// before any element is read.
void expectWaits(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    // Each answer comes at the start of the frame after its request, so a wait may run up to
    // a frame long per retry.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i] + 0.1, 0.1) << "load request " << i;
}

TEST(AdsController, FailedLoadsBackOffToSixtyFourSecondsAndTheSetUpHappensOnce) {
    AdsRun run(noFill());
    run.runSeconds(0.6);  // both initialisers ran; the mediation service is initialised
    ASSERT_TRUE(run.mediation().initialized());
    const double initialisedAt = run.mediation().loadRequestTimes().at(0);
    // Runs to an absolute time, 300 s after the first request, whatever has already elapsed.
    run.runSeconds(initialisedAt + 300 - run.rt.time());

    // The waits are 2, 4, 8, 16, 32 and 64 s, then 64 again, and the list holds their running
    // sums. The next request would fall at 318 s, outside the window, so there are nine requests
    // and nine logged failures.
    expectWaits(sinceFirst(run.mediation().loadRequestTimes()),
                {0, 2, 6, 14, 30, 62, 126, 190, 254});
    EXPECT_EQ(run.mediation().bannerCreations(), 1);
    engine::MediationService& m = engine::Services::mediation();
    // One handler on each event shows that the retries did not subscribe again; a second one would
    // handle each event twice.
    EXPECT_EQ(m.sdkInitialized.handlerCount(), 1u);
    EXPECT_EQ(m.interstitialLoaded.handlerCount(), 1u);
    EXPECT_EQ(m.interstitialLoadFailed.handlerCount(), 1u);
    EXPECT_EQ(m.interstitialDisplayFailed.handlerCount(), 1u);
    EXPECT_EQ(m.interstitialHidden.handlerCount(), 1u);
    EXPECT_EQ(Log::count(LogLevel::Debug, "Interstitial failed to load with error code: 204"), 9u);
}

TEST(AdsController, ASuccessResetsTheWaitAndADismissedInterstitialIsReplacedAtOnce) {
    AdsRun run(noFill());
    run.addWatchPanel();
    run.runSeconds(0.6);
    const double first = run.mediation().loadRequestTimes().at(0);
    run.runSeconds(first + 7 - run.rt.time());  // failures at 0, 2 and 6; the next load at 14
    ASSERT_EQ(run.mediation().loadRequestTimes().size(), 3u);

    AdCallBacks::Instance()->ShowFullscreenAd();  // nothing loaded: no show, no extra load
    run.runSeconds(1);
    EXPECT_EQ(run.mediation().interstitialShows(), 0);
    EXPECT_EQ(run.mediation().loadRequestTimes().size(), 3u);

    // Changed while the retry due at 14 s is still pending, so that request is the first to
    // succeed. Its load delay is zero, and the ad is there by 15 s.
    run.mediation().settings().fillRate = 1;
    run.runSeconds(first + 15 - run.rt.time());
    ASSERT_EQ(Log::count(LogLevel::Debug, "Interstitial loaded"), 1u);
    EXPECT_EQ(AdsController::Instance()->interstitialRetryAttempt, 0);

    // With fill off again the replacement load fails, and the wait after it shows whether the
    // success reset the back-off: 2 s if it did, 16 s if the old count had carried on.
    run.mediation().settings().fillRate = 0;
    AdCallBacks::Instance()->ShowFullscreenAd();
    EXPECT_EQ(run.mediation().interstitialShows(), 1);
    run.runSeconds(2.1);  // the ad runs its course and is dismissed
    EXPECT_EQ(Log::count(LogLevel::Debug, "Interstitial dismissed"), 1u);
    run.runSeconds(3);
    const auto times = run.mediation().loadRequestTimes();
    // Requests 0 to 2 are the early failures, 3 is the success at 14 s, 4 the replacement and 5
    // its retry. The next retry would wait 4 s more, beyond the 3 s run here.
    ASSERT_EQ(times.size(), 6u);  // the replacement at once, then a retry 2 s after it fails
    EXPECT_NEAR(times[5] - times[4], 2.0 + 0.05, 0.05);
}

TEST(AdsController, BothInitialisersInTheFirstFrameInitialiseEachServiceOnce) {
    AdsRun run;
    Log::clear();
    // One sixtieth of a second at 60 frames a second rounds to exactly one frame.
    run.runSeconds(1.0 / AdsRun::fps);  // the controller and the boot script both start
    // Both requests reach the service and are counted; the log lines below show that the second
    // was ignored.
    EXPECT_EQ(run.video().initializeRequests(), 2);
    EXPECT_EQ(Log::count(LogLevel::Debug,
                         "video ad service: initialisation ignored: it is already under way"),
              1u);
    EXPECT_EQ(Log::count(LogLevel::Debug,
                         "mediation service: initialisation ignored: it is already under way"),
              1u);
    // The quick settings give video a one-second initialisation, so this passes its end.
    run.runSeconds(1.1);
    EXPECT_TRUE(run.video().isInitialized());
    EXPECT_EQ(run.video().gameId(), AdsController::Instance()->ids().VideoGameId);
    EXPECT_FALSE(run.video().testMode());
    EXPECT_EQ(engine::Services::mediation().sdkInitialized.handlerCount(), 1u);
}

TEST(AdsController, TwoTapsOnAWatchButtonShowOneVideoAndRewardItOnceWithASave) {
    AdsRun run;
    run.addWatchPanel();
    run.runSeconds(1.6);                            // the rewarded placement is ready
    // Makes the unsaved byte count non-zero, so that a zero after the reward can only come from a
    // save.
    run.store().setInt(game::keys::CurrentCar, 2);  // an unsaved write
    ASSERT_GT(run.unsavedBytes(), 0u);
    Log::clear();

    run.ui.tap("WatchButton");
    // The first video is still running at this point, so the second tap must not lead to another
    // show request.
    run.ui.tap("WatchButton");
    EXPECT_EQ(run.video().showRequests(), 1);
    run.runSeconds(3.1);

    // A fresh store reads as 10000, so one reward of 5000 gives 15000 and a double reward would
    // give 20000.
    EXPECT_EQ(game::balance(), 15000.0f);
    EXPECT_EQ(Log::count(LogLevel::Debug, "award given"), 1u);
    EXPECT_EQ(run.unsavedBytes(), 0u);  // checkpointed: saved
    // Opening the file anew proves that the total reached the disk and was not just held by the
    // open store.
    run.reopenStore();
    EXPECT_EQ(run.store().getFloat(game::keys::TotalScore), 15000.0f);
}

// `configured` is the result the simulated service is set to give, and `closeEarly` also taps the
// ad's close button. The ClosedEarly case is configured as Finished, so only the early close can
// withhold its reward.
struct Unfinished {
    const char* name;
    ShowResult configured;
    bool closeEarly;
};

class UnfinishedVideo : public ::testing::TestWithParam<Unfinished> {};

TEST_P(UnfinishedVideo, GivesNothingAndSavesNothing) {
    engine::ServiceSettings s = quickServices();
    s.video.results = {GetParam().configured};
    AdsRun run(s);
    run.addWatchPanel();
    run.runSeconds(1.6);
    run.store().setInt(game::keys::CurrentCar, 2);
    Log::clear();

    run.ui.tap("WatchButton");
    if (GetParam().closeEarly) run.ui.tap("AdCloseButton");
    run.runSeconds(3.1);

    EXPECT_EQ(run.video().showRequests(), 1);
    // Looks for the key itself, because balance() gives a default when nothing is stored and would
    // hide the difference.
    EXPECT_FALSE(run.store().hasKey(game::keys::TotalScore));
    EXPECT_EQ(Log::count(LogLevel::Debug, "award given"), 0u);
    EXPECT_GT(run.unsavedBytes(), 0u);  // no save happened
}

INSTANTIATE_TEST_SUITE_P(Results, UnfinishedVideo,
                         ::testing::Values(Unfinished{"Skipped", ShowResult::Skipped, false},
                                           Unfinished{"Failed", ShowResult::Failed, false},
                                           Unfinished{"ClosedEarly", ShowResult::Finished, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AdsController, AVideoThatFinishesAfterASceneLoadRewardsOnceWithoutAnError) {
    AdsRun run;
    run.addWatchPanel();
    run.runSeconds(1.6);
    run.ui.tap("WatchButton");
    run.rt.loadScene(1);  // the box and its facade go; the controller stays
    // A few frames for the scene change to happen, far fewer than the three-second video needs, so
    // the result arrives after the button has gone.
    run.runSeconds(0.1);
    ASSERT_EQ(run.rt.find("WatchButton"), nullptr);
    Log::clear();
    run.runSeconds(3);
    EXPECT_EQ(game::balance(), 15000.0f);
    EXPECT_EQ(Log::count(LogLevel::Debug, "award given"), 1u);
    EXPECT_EQ(Log::count(LogLevel::Error), 0u);
}

class ShowDebugs : public ::testing::TestWithParam<bool> {};

TEST_P(ShowDebugs, DecidesTheCallingAndBootLinesButNeverTheInterstitialLines) {
    const bool on = GetParam();
    AdsRun run;
    // Set before the first frame runs, because the boot line is written during start-up and a
    // later change would miss it.
    run.setShowDebugs(on);
    run.addWatchPanel();
    Log::clear();
    run.runSeconds(2);  // started, initialised, an interstitial loaded
    AdCallBacks& facade = *AdCallBacks::Instance();
    facade.ShowBanner();
    facade.HideBanner();
    facade.ShowFullscreenAd();
    facade.ShowVideo();
    facade.ShowRewardedVideo();
    // Has no entry in the expected lines below, so it must not log a "Calling" line even with the
    // flag on.
    facade.ResetStatus();

    std::vector<std::string> calling;
    // Zero also stands for "not found", which is why the refusal's place is asserted to be above
    // zero before the two are compared.
    std::size_t videoRefused = 0, videoCalling = 0;  // places in the log
    const auto recent = Log::recent();
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const std::string& text = recent[i].text;
        if (text.find("Calling :-") != std::string::npos) calling.push_back(text);
        if (text.find("Calling :- ShowVideo<") != std::string::npos) videoCalling = i;
        // The interstitial is on screen: the video service turns the show down, and says so.
        if (text.find("video video not shown") != std::string::npos) videoRefused = i;
    }
    ASSERT_GT(videoRefused, 0u);
    if (on) {
        EXPECT_GT(videoCalling, videoRefused) << "the line comes after the forwarded call";
    }
    // The first is the start scene's own: its main menu shows the banner once it exists.
    const std::vector<std::string> expected = {"<color=green>Calling :- ShowBanner</color>",
                                               "<color=green>Calling :- ShowBanner</color>",
                                               "<color=green>Calling :- HideBanner</color>",
                                               "<color=green>Calling :- ShowFullscreenAd</color>",
                                               "<color=green>Calling :- ShowVideo</color>",
                                               "<color=green>Calling :- ShowRewardedVideo</color>"};
    EXPECT_EQ(calling, on ? expected : std::vector<std::string>{});
    EXPECT_EQ(Log::count(LogLevel::Debug, "<color=green> Ads Initialized </color>"), on ? 1u : 0u);
    // Holds for both values of the flag: the interstitial line is logged regardless.
    EXPECT_EQ(Log::count(LogLevel::Debug, "Interstitial loaded"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Flag, ShowDebugs, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "On" : "Off"; });

TEST(AdCallBacks, ACallWithNoControllerInTheRunWarnsAndDoesNothing) {
    test::TempDirectory data;
    engine::ProgressStore store(data.path());
    // No AdsRun is used, because it would load a scene with a controller, so the store is made
    // current by hand.
    engine::ProgressStore::setCurrent(&store);
    engine::Runtime rt;
    auto& facade = engine::SceneObject::create("AdCallBacks").addComponent<AdCallBacks>();
    Log::clear();
    facade.ShowRewardedVideo();
    facade.ShowVideo();
    rt.runFrames(5);
    // One warning for each of the two calls, with no show request passed on to the video service.
    EXPECT_EQ(Log::count(LogLevel::Warning, "there is no AdsController"), 2u);
    EXPECT_EQ(Log::count(LogLevel::Error), 0u);
    EXPECT_EQ(rt.service<engine::Services>().simulatedVideoAds().showRequests(), 0);
}

TEST(AdsController, ASecondControllerInALaterSceneRemovesOnlyItsOwnObject) {
    AdsRun run;
    run.runSeconds(2);
    AdsController* first = AdsController::Instance();
    ASSERT_NE(first, nullptr);
    run.rt.loadScene(scenes::startSceneIndex);  // back from a level: the scene's copy arrives
    run.runSeconds(2);

    // The first controller must still be the registered one after the scene's copy has come and
    // gone, and the search below finds no other.
    EXPECT_EQ(AdsController::_instance.tryGet(), first);
    EXPECT_EQ(run.rt.findObjectsOfType<AdsController>(), std::vector<AdsController*>{first});
    EXPECT_NE(run.rt.find("InitializeAds"), nullptr);  // the new scene's boot script stays
    EXPECT_EQ(run.mediation().bannerCreations(), 1);
    // The rejected copy must leave no subscription behind, or each loaded interstitial would be
    // handled twice.
    EXPECT_EQ(engine::Services::mediation().interstitialLoaded.handlerCount(), 1u);
}

TEST(AdCallBacks, ResetStatusErasesEveryKeySoTheBalanceReadsAsOnAFreshInstall) {
    AdsRun run;
    run.addWatchPanel();
    run.store().setFloat(game::keys::TotalScore, 2500);
    run.store().setInt(game::keys::Car(3), 1);
    run.store().setString(game::keys::Tutorial, game::keys::TutorialMarker);
    AdCallBacks::Instance()->ResetStatus();
    for (const std::string& key : {std::string(game::keys::TotalScore), game::keys::Car(3),
                                   std::string(game::keys::Tutorial)})
        EXPECT_FALSE(run.store().hasKey(key)) << key;
    // With the stored 2500 erased, the balance falls back to its starting value and not to zero.
    EXPECT_EQ(game::balance(), 10000.0f);
}

}  // namespace
