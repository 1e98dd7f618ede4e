/*
 * Runs the simulated video ads through initialising, loading, showing and reporting results.
 * Video::ready brings the service to a loaded rewarded placement, showRewarded asks for an ad and
 * collects its result, and runSeconds or runFrames moves time on. Results have to arrive after
 * show() has returned, which showRewarded checks with a flag. Once an ad ends, its placement has
 * to load again, so tests that show several ads wait for that in between.
 */
#include "engine/services/SimulatedVideoAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "tests/engine/services/ServiceScene.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::ShowResult;
using testing_support::ServiceScene;

const std::string rewarded = "rewardedVideo";

engine::ServiceSettings settings(std::vector<ShowResult> results = {ShowResult::Finished}) {
    engine::ServiceSettings s;
    s.video.initializationDelay = 1;
    s.video.loadDelay = 0.5;
    s.video.adDuration = 3;
    s.video.results = std::move(results);
    return s;
}

struct Video : ServiceScene {
    explicit Video(const engine::ServiceSettings& s) : ServiceScene(s) {}
    engine::SimulatedVideoAds& sim = services.simulatedVideoAds();
    engine::VideoAdService& api = engine::Services::videoAds();
    std::vector<ShowResult> results;
    bool insideShow = false;

    // Initialising takes 1 s and loading another 0.5 s, so 1.6 s covers both.
    void ready() {
        api.initialize("1234567", false);
        runSeconds(1.6);
        ASSERT_TRUE(api.isReady(rewarded));
    }
    void showRewarded() {
        insideShow = true;
        // The callback captures this, so the Video must still exist when the result arrives,
        // frames later.
        api.show(rewarded, [this](ShowResult r) {
            EXPECT_FALSE(insideShow) << "a result came from inside show()";
            results.push_back(r);
        });
        insideShow = false;
    }
    // Call this only while an ad is on screen: the label is looked up by name and dereferenced
    // straight away.
    const std::string& countdown() const {
        return rt.find("AdCountdownText")->getComponent<engine::TextLabel>()->text;
    }
};

TEST(SimulatedVideoAds, InitialisesOnceAfterItsDelayThenLoadsEveryPlacement) {
    Video v(settings());
    Log::clear();
    v.api.initialize("", false);  // refused: no game id
    v.api.initialize("1234567", false);
    v.api.initialize("7654321", true);  // pending: ignored
    v.runSeconds(0.9);
    EXPECT_FALSE(v.api.isInitialized());
    v.runSeconds(0.2);
    EXPECT_TRUE(v.api.isInitialized());
    // At 1.1 s the service is initialised but its placements are still loading; they are due at
    // 1.5 s.
    EXPECT_FALSE(v.api.isReady());
    v.runSeconds(0.5);
    EXPECT_TRUE(v.api.isReady());
    EXPECT_TRUE(v.api.isReady(rewarded));
    EXPECT_FALSE(v.api.isReady("someOtherPlacement"));
    // The first accepted call wins: neither the later game id nor its test mode of true was taken
    // over.
    EXPECT_EQ(v.sim.gameId(), "1234567");
    EXPECT_FALSE(v.sim.testMode());
    EXPECT_EQ(Log::count(LogLevel::Warning, "the game id is empty"), 1u);
    EXPECT_EQ(Log::count(LogLevel::Debug, "initialisation ignored: it is already under way"), 1u);
}

TEST(SimulatedVideoAds, AShownVideoHoldsItsPlacementAndReportsItsResultInALaterFrame) {
    Video v(settings());
    v.addGameButton();
    v.ready();
    v.showRewarded();
    EXPECT_FALSE(v.api.isReady(rewarded));  // a second tap shows nothing more
    EXPECT_TRUE(v.api.isReady());           // other placements are their own
    ASSERT_TRUE(v.overlayShown());
    v.ui.tap("GameButton");
    EXPECT_EQ(v.gameClicks, 0);
    // The two runs together make up the ad's 3 s, and the result may come only in the second.
    v.runSeconds(2.8);
    EXPECT_TRUE(v.results.empty());
    v.runSeconds(0.2);
    EXPECT_EQ(v.results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_FALSE(v.overlayShown());
    v.runSeconds(0.6);
    EXPECT_TRUE(v.api.isReady(rewarded));  // loaded again
}

TEST(SimulatedVideoAds, TheCountdownRunsOnUnscaledTimeAndClosingEarlyReportsSkipped) {
    Video v(settings());
    v.ready();
    // A time scale of 0 would freeze a countdown kept in scaled time.
    v.rt.setTimeScale(0);
    v.showRewarded();
    v.runSeconds(1.5);
    // With 1.5 s of the 3 s left, the label rounds up to 2.
    EXPECT_EQ(v.countdown(), "Ends in 2 s");
    v.ui.tap("AdCloseButton");
    v.runSeconds(0.1);
    EXPECT_EQ(v.results, std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_FALSE(v.overlayShown());

    // Waits out the 0.5 s reload, which therefore also runs while the time scale is 0.
    v.runSeconds(0.6);
    v.showRewarded();
    v.runSeconds(3.1);  // paused game, the ad still runs its course
    EXPECT_EQ(v.results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
}

TEST(SimulatedVideoAds, ConfiguredResultsComeInTurnAndAShowThatCannotPlayFails) {
    Video v(settings({ShowResult::Skipped, ShowResult::Failed, ShowResult::Finished}));
    // This show fails without taking a result from the list: the first one after ready() still
    // gives Skipped.
    v.showRewarded();  // not initialised
    v.runSeconds(0.1);
    v.ready();
    for (int i = 0; i < 4; ++i) {
        v.showRewarded();
        // Covers the 3 s ad and the 0.5 s reload, so the placement is ready for the next round.
        v.runSeconds(3.7);
    }
    // The leading Failed is the show before initialising. The other four follow the list, and the
    // fourth wraps round to Skipped.
    EXPECT_EQ(v.results,
              (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Skipped, ShowResult::Failed,
                                       ShowResult::Finished, ShowResult::Skipped}));
    // The show before initialising is not counted, while the one configured to fail is.
    EXPECT_EQ(v.sim.shows(), 4);

    // Another full-screen ad on screen: the video fails rather than stacking on it.
    v.sim.settings().results = {ShowResult::Finished};
    // Shows the default placement, leaving the rewarded one loaded, so the failure below comes
    // from the ad already on screen.
    v.api.show();
    ASSERT_TRUE(v.overlayShown());
    v.showRewarded();
    v.runSeconds(0.1);
    EXPECT_EQ(v.results.back(), ShowResult::Failed);
}

}  // namespace

// The test switches that make results misbehave as real networks' do: repeated and late.
TEST(SimulatedVideoAds, ResultsComeAsOftenAndAsLateAsTheSwitchesSay) {
    struct Case {
        int deliveries;
        int delayFrames;
    };
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{1, 5}, Case{2, 30}}) {
        SCOPED_TRACE(testing::Message()
                     << c.deliveries << " deliveries, " << c.delayFrames << " frames late");
        engine::ServiceSettings s = settings({ShowResult::Failed});  // reported at once
        s.video.resultDeliveries = c.deliveries;
        s.video.resultDelayFrames = c.delayFrames;
        Video v(s);
        v.ready();
        std::vector<std::uint64_t> frames;
        v.api.show(rewarded, [&](ShowResult) { frames.push_back(v.rt.frameCount()); });
        const std::uint64_t asked = v.rt.frameCount();
        // The 10 spare frames would expose a delivery too many or one that comes late.
        v.rt.runFrames(c.delayFrames + 10, Video::fps);
        // Repeated results share one frame. With 2 deliveries and a delay of 30, both come at
        // asked + 31; with no delay, a result comes in the frame after the show.
        EXPECT_EQ(frames, std::vector<std::uint64_t>(c.deliveries, asked + 1 + c.delayFrames));
    }
}
