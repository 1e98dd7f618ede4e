/*
 * Takes the simulated mediation service through initialising, loading, showing and failing
 * interstitials, and through a banner's life. A test picks delays and rates with settings(),
 * enters the service through Mediation::call, advances the clock with runSeconds, then compares
 * what EventLog gathered with the expected sequence. The flag that call raises makes EventLog fail
 * the test if an event arrives before the service call has returned, so events have to come from
 * the frames run afterwards. The interstitial tests need initialised() first; the banner test does
 * without it.
 */
#include "engine/services/SimulatedMediation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/services/ServiceScene.h"

namespace {

using engine::Log;
using engine::LogLevel;
using testing_support::ServiceScene;

const std::string unit = "0123456789abcdef";

// The delays are far enough apart to check just before and just after each one. Tests pass 0 or 1
// for the two rates, which leaves no outcome to chance.
engine::ServiceSettings settings(double fill = 1, double displayFailure = 0) {
    engine::ServiceSettings s;
    s.mediation.initializationDelay = 0.5;
    s.mediation.fillRate = fill;
    s.mediation.loadDelay = 1;
    s.mediation.loadFailureCode = 204;
    s.mediation.displayFailureRate = displayFailure;
    s.mediation.displayFailureCode = -23;
    s.mediation.adDuration = 2;
    return s;
}

// Every interstitial event, in order, as "loaded", "loadFailed 204", ...
struct EventLog {
    // The handlers capture this, so a log must not be copied or moved once it has subscribed.
    explicit EventLog(engine::MediationService& m) {
        m.sdkInitialized.subscribe([this] { note("initialized"); });
        m.interstitialLoaded.subscribe([this](const std::string&) { note("loaded"); });
        m.interstitialLoadFailed.subscribe(
            [this](const std::string&, int code) { note("loadFailed " + std::to_string(code)); });
        m.interstitialDisplayFailed.subscribe([this](const std::string&, int code) {
            note("displayFailed " + std::to_string(code));
        });
        m.interstitialHidden.subscribe([this](const std::string&) { note("hidden"); });
    }
    void note(std::string what) {
        // A failed expectation does not stop the function, so the event is still recorded and the
        // later comparison stays meaningful.
        EXPECT_FALSE(insideCall) << what << " raised inside a call into the service";
        events.push_back(std::move(what));
    }
    // Leaves the log empty, so a comparison covers only the events since the previous take.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    bool insideCall = false;
};

// Order matters here: the base installs the services before the members look them up, and api must
// be declared before log, which subscribes through it.
struct Mediation : ServiceScene {
    explicit Mediation(const engine::ServiceSettings& s) : ServiceScene(s) {}
    engine::SimulatedMediation& sim = services.simulatedMediation();
    engine::MediationService& api = engine::Services::mediation();
    EventLog log{api};

    template <class Call>
    void call(Call c) {
        log.insideCall = true;
        c();
        log.insideCall = false;
    }
    // The 0.6 s run is 36 frames, past the 0.5 s delay of 30. Taking the log here keeps
    // "initialized" out of later comparisons. A failed ASSERT leaves only this helper, not the
    // calling test.
    void initialised() {
        call([&] { api.initializeSdk(); });
        runSeconds(0.6);
        ASSERT_EQ(log.take(), std::vector<std::string>{"initialized"});
    }
};

TEST(SimulatedMediation, InitialisesOnceAfterItsDelayWhateverIsAskedAgain) {
    Mediation m(settings());
    Log::clear();
    m.call([&] {
        m.api.initializeSdk();
        m.api.initializeSdk();  // pending
    });
    m.runSeconds(0.4);
    EXPECT_FALSE(m.sim.initialized());
    m.runSeconds(0.2);
    EXPECT_TRUE(m.sim.initialized());
    m.call([&] { m.api.initializeSdk(); });  // done
    // Gives a second "initialized" time to turn up, had either repeated request started another
    // initialisation.
    m.runSeconds(1);
    EXPECT_EQ(m.log.take(), std::vector<std::string>{"initialized"});
    EXPECT_EQ(Log::count(LogLevel::Debug, "initialisation ignored: it is already under way"), 1u);
    EXPECT_EQ(Log::count(LogLevel::Debug, "initialisation ignored: it is already done"), 1u);
}

TEST(SimulatedMediation, AReadyInterstitialShowsAsAFullScreenAdThatTakesEveryTouch) {
    Mediation m(settings());
    m.addGameButton();
    m.initialised();
    m.call([&] { m.api.loadInterstitial(unit); });
    // The load takes 1 s, so the ad is not ready at 0.9 s and is ready at 1.1 s.
    m.runSeconds(0.9);
    EXPECT_FALSE(m.api.isInterstitialReady(unit));
    m.runSeconds(0.2);
    EXPECT_EQ(m.log.take(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(m.api.isInterstitialReady(unit));
    m.call([&] { m.api.loadInterstitial(unit); });  // one is ready: nothing new

    m.call([&] { m.api.showInterstitial(unit); });
    // Showing uses the ad up at once, before another frame runs.
    EXPECT_FALSE(m.api.isInterstitialReady(unit));
    ASSERT_TRUE(m.overlayShown());
    EXPECT_EQ(m.rt.find("AdCountdownText")->getComponent<engine::TextLabel>()->text, "Ends in 2 s");
    m.ui.tap("GameButton");  // lands on the ad
    EXPECT_EQ(m.gameClicks, 0);
    m.runSeconds(2);
    EXPECT_FALSE(m.overlayShown());
    // Also shows that the repeated load request did nothing: a 1 s load would have added a second
    // "loaded" during the 2 s run.
    EXPECT_EQ(m.log.take(), std::vector<std::string>{"hidden"});
    m.ui.tap("GameButton");
    EXPECT_EQ(m.gameClicks, 1);
    EXPECT_EQ(m.sim.interstitialShows(), 1);
}

TEST(SimulatedMediation, LoadsWithoutFillOrNetworkFailWithTheConfiguredCode) {
    Mediation m(settings(0));
    m.initialised();
    m.call([&] { m.api.loadInterstitial(unit); });
    m.runSeconds(1.1);
    // The first load failed for want of fill. Filling is now certain, so the second failure can
    // only come from the missing network.
    m.sim.settings().fillRate = 1;
    engine::Application::setInternetReachability(engine::InternetReachability::NotReachable);
    m.call([&] { m.api.loadInterstitial(unit); });
    m.runSeconds(1.1);
    EXPECT_EQ(m.log.take(), (std::vector<std::string>{"loadFailed 204", "loadFailed 204"}));
    EXPECT_FALSE(m.api.isInterstitialReady(unit));
    // Failed loads are still counted as requests.
    EXPECT_EQ(m.sim.loadRequestTimes().size(), 2u);
}

TEST(SimulatedMediation, AShowThatCannotDisplayReportsADisplayFailureAndNeverCrashes) {
    // Loads always fill and displays always fail.
    Mediation m(settings(1, 1));
    m.initialised();
    m.call([&] { m.api.showInterstitial(unit); });  // nothing loaded
    m.call([&] { m.api.loadInterstitial(unit); });
    m.runSeconds(1.1);
    m.call([&] { m.api.showInterstitial(unit); });  // the display fails and uses the ad up
    m.runSeconds(0.1);
    EXPECT_EQ(m.log.take(),
              (std::vector<std::string>{"displayFailed -23", "loaded", "displayFailed -23"}));
    EXPECT_FALSE(m.api.isInterstitialReady(unit));
    EXPECT_FALSE(m.overlayShown());
}

TEST(SimulatedMediation, TheBannerIsAStripAtTheTopCentreInItsBackgroundColour) {
    Mediation m(settings());
    m.call([&] { m.api.showBanner(unit); });  // no banner yet: ignored
    m.call([&] {
        m.api.createBanner(unit, engine::BannerPosition::TopCenter);
        m.api.setBannerBackgroundColor(unit, engine::Color(0, 0, 0, 1));
    });
    // The show asked for before the banner existed is not remembered either.
    EXPECT_EQ(m.rt.find("AdBannerStrip"), nullptr);  // created hidden
    m.call([&] { m.api.showBanner(unit); });
    m.runSeconds(0.1);
    const engine::SceneObject* strip = m.rt.find("AdBannerStrip");
    ASSERT_NE(strip, nullptr);
    // The colour was set while the banner was hidden and still applies once it is shown.
    EXPECT_EQ(strip->getComponent<engine::Image>()->color, engine::Color(0, 0, 0, 1));
    const engine::UiRect& rect = *strip->getComponent<engine::UiRect>();
    EXPECT_FLOAT_EQ(rect.screenCentre().x, 640);
    // With y growing upwards, the centre plus half the height is the top edge: a strip 100 high
    // would have its centre at 670.
    EXPECT_FLOAT_EQ(rect.screenCentre().y + rect.screenSize().y / 2, 720);
    m.call([&] { m.api.hideBanner(unit); });
    EXPECT_EQ(m.rt.find("AdBannerStrip"), nullptr);
    // Showing and hiding add nothing to the count, and neither does the ignored first show.
    EXPECT_EQ(m.sim.bannerCreations(), 1);
}

}  // namespace
