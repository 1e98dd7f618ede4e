// The autopilot in-process: a run nobody sees (the headless autoplay's) plays the same game as
// one that is shown, though the camera, the visual wheels and the skid-mark mesh rest.
#include "app/LevelAutopilot.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "game/level/DriftManager.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "scenes/BuildScenes.h"
#include "tests/support/SharedState.h"
#include "tests/support/TempDirectory.h"

namespace {

struct Played {
    engine::Vector3 position;
    float speed = 0;
    float points = 0;
    int drifts = 0;
};

Played drive(bool presented, int level, double seconds) {
    tests::resetSharedState();
    test::TempDirectory dir;
    engine::ProgressStore store(dir.path());
    engine::ProgressStore::setCurrent(&store);
    store.setString(game::keys::Tutorial, game::keys::TutorialMarker);
    Played played;
    {
        engine::Runtime rt;
        rt.setPresented(presented);
        scenes::registerScenes(rt);
        rt.loadSceneNow(scenes::startSceneIndex);
        rt.runFrames(2);
        game::selectedLevel = level;
        rt.loadSceneNow(level);
        app::LevelAutopilot autopilot(rt, [&] { rt.frame(1.0 / 60); });
        const app::LevelOutcome outcome = autopilot.drive(std::llround(seconds * 60));
        const game::Vexa_CarControllerV3& car = *game::Vexa_CarControllerV3::instance;
        played = {car.transform().position(), car.speed, outcome.points, outcome.drifts};
    }
    engine::ProgressStore::setCurrent(nullptr);
    return played;
}

TEST(LevelAutopilot, AnUnseenRunPlaysTheSameGameAsAShownOne) {
    // Level 4's opening bends are drifted within the first 30 s.
    const Played shown = drive(true, 4, 30);
    const Played unseen = drive(false, 4, 30);
    EXPECT_GT(shown.drifts, 0);
    EXPECT_EQ(unseen.drifts, shown.drifts);
    EXPECT_EQ(unseen.points, shown.points);
    EXPECT_EQ(unseen.speed, shown.speed);
    EXPECT_EQ(unseen.position, shown.position);
}

}  // namespace
