// Rewarded-video results as real networks deliver them: twice, frames late, after the level that
// asked for the video is gone, or while the level is paused. Whatever the delivery, a finished
// video pays its reward once, nothing is called on a destroyed object (the sanitizer build
// would stop on it) and no coin is lost.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/ProgressStore.h"
#include "game/ads/AdsController.h"
#include "game/progress/Progress.h"
#include "game/progress/ProgressKeys.h"
#include "scenes/BuildScenes.h"
#include "tests/scenes/LevelFixture.h"

namespace {

using engine::Log;
using engine::LogLevel;
using level_test::LevelFixture;

enum class Then { Wait, LeaveTheLevel, PauseTheLevel };

struct Delivery {
    const char* name;
    int deliveries;
    int delayFrames;  // frames
    Then then;        // what the player does while the result is on its way
};

// The case's name in test output, in place of its bytes.
void PrintTo(const Delivery& d, std::ostream* out) {
    *out << d.name;
}

class RewardedResult : public level_test::LevelFixture,
                       public ::testing::WithParamInterface<Delivery> {};

TEST_P(RewardedResult, PaysOnceAndLosesNothing) {
    const Delivery& d = GetParam();
    engine::VideoSimulation& video = services.simulatedVideoAds().settings();
    video.adDuration = 2;
    video.resultDeliveries = d.deliveries;
    video.resultDelayFrames = d.delayFrames;
    laterLevel();
    startLevel();
    runSeconds(3.5);  // the rewarded placement has loaded
    const float before = game::balance();

    tap("PauseButton");
    tap("FreeCoinButton_Pause");
    tap("WatchButton");
    ASSERT_TRUE(open("AdOverlay"));
    runSeconds(2.1);  // the video has played to its end; its result is on its way
    ASSERT_FALSE(open("AdOverlay"));
    switch (d.then) {
        case Then::Wait:
            break;
        case Then::LeaveTheLevel:
            rt.loadScene(scenes::startSceneIndex);
            ui.runFrames(1);
            ASSERT_EQ(rt.find("GameManager"), nullptr);
            break;
        case Then::PauseTheLevel:
            tap("NoButton");  // back to the pause panel, with time running
            tap("ContinueButton");
            tap("PauseButton");
            ASSERT_EQ(engine::Time::timeScale(), 0.0f);
            break;
    }
    if (d.delayFrames > 0) {
        EXPECT_EQ(game::balance(), before) << "the result came early";
    }
    ui.runFrames(d.delayFrames + 30);

    EXPECT_EQ(game::balance(), before + 5000);
    EXPECT_EQ(Log::count(LogLevel::Debug, "award given"), 1u);
    EXPECT_EQ(errors(), 0u);
    if (d.then == Then::PauseTheLevel) {
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the reward does not end the pause
        EXPECT_TRUE(open("PausePanel"));
    }
    // The reward is saved with the balance, as the next launch reads it.
    store.reset();
    store = std::make_unique<engine::ProgressStore>(dir.path());
    engine::ProgressStore::setCurrent(store.get());
    EXPECT_EQ(store->getFloat(game::keys::TotalScore), before + 5000);
}

INSTANTIATE_TEST_SUITE_P(
    Deliveries, RewardedResult,
    ::testing::Values(Delivery{"Once", 1, 0, Then::Wait}, Delivery{"Twice", 2, 0, Then::Wait},
                      Delivery{"FiveTimesLate", 5, 90, Then::Wait},
                      Delivery{"LateAfterTheLevelIsGone", 2, 60, Then::LeaveTheLevel},
                      Delivery{"LateIntoAPause", 2, 120, Then::PauseTheLevel}),
    [](const auto& p) { return std::string(p.param.name); });

// The controller lives as long as the run, but should it ever go, a result still on its way
// must find nothing to call.
TEST_F(LevelFixture, AResultForAControllerThatIsGoneIsDropped) {
    services.simulatedVideoAds().settings().adDuration = 2;
    services.simulatedVideoAds().settings().resultDelayFrames = 30;
    laterLevel();
    startLevel();
    runSeconds(3.5);
    const float before = game::balance();
    tap("PauseButton");
    tap("FreeCoinButton_Pause");
    tap("WatchButton");
    runSeconds(2.1);
    rt.destroy(game::AdsController::Instance()->sceneObject());
    ui.runFrames(60);
    EXPECT_EQ(game::balance(), before);
    EXPECT_EQ(Log::count(LogLevel::Debug, "award given"), 0u);
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
