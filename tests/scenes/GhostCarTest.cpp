// The level's best run as a ghost: while the level is played again, the ghost's car takes the
// recorded run's pose at every physics step, though the player's car stands in its way at the
// start and the level pauses on the way, and what shows of it in the level follows it without
// colliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ContentPaths.h"
#include "engine/physics/Collider.h"
#include "game/level/AIVehicle.h"
#include "game/level/GameManager.h"
#include "game/level/RunPlayback.h"
#include "game/level/WaypointDriver.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/BestRuns.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/BuildScenes.h"
#include "scenes/GhostCar.h"
#include "scenes/LevelScene.h"
#include "scenes/StartScene.h"
#include "scenes/TrackDescription.h"
#include "tests/scenes/LevelFixture.h"

namespace {

using Pose = std::vector<std::uint32_t>;  // the bits of position and rotation

// Keeps the car's pose at every physics step, as the step begins.
class PoseTrace : public engine::Behaviour {
public:
    engine::Ref<game::Vexa_CarControllerV3> car;
    std::vector<Pose> poses;

    void onPhysicsStep() override {
        const engine::Transform& t = car->transform();
        const engine::Vector3 p = t.position();
        const engine::Quaternion q = t.rotation();
        poses.push_back({std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y),
                         std::bit_cast<std::uint32_t>(p.z), std::bit_cast<std::uint32_t>(q.x),
                         std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z),
                         std::bit_cast<std::uint32_t>(q.w)});
    }
};

class Ghost : public level_test::LevelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(Ghost, TakesTheRecordedPoseAtEveryStepThroughThePlayersCar) {
    const int level = GetParam();
    const auto track =
        scenes::TrackDescription::load(engine::contentPath(scenes::levelTrackFile(level)));
    laterLevel();
    startLevelScene(level);
    EXPECT_FALSE(rt.findObjectOfType<scenes::GhostCar>()) << "no best run yet";
    game::Vexa_CarControllerV3& player =
        game::Vexa_SceneManager::Instance()->activePlayerVehicle.get();
    PoseTrace* recorded = nullptr;
    rt.assemble([&] {
        engine::SceneObject& o = engine::SceneObject::create("TestDriver");
        o.addComponent<game::WaypointDriver>().waypoints =
            player.getComponent<game::AIVehicle>()->nodes;
        recorded = &o.addComponent<PoseTrace>();
        recorded->car = player;
    });
    const double start = rt.time();
    while (!game::GameManager::instance->levelEnded() && rt.time() - start < track.LevelTime)
        ui.runFrames(1);
    const auto run = game::BestRuns::load(level);
    ASSERT_TRUE(run);
    // The trace began a frame after the recording: the steps of the first frame are not in it.
    const std::size_t skipped = run->frames[0].steps;
    ASSERT_GE(recorded->poses.size(), run->end.step - skipped);
    std::vector<Pose> poses = recorded->poses;  // the trace goes with the level
    poses.resize(run->end.step - skipped);

    // Again, with the player's car left standing where the ghost starts.
    rt.loadSceneNow(scenes::startSceneIndex);
    ui.runFrames(3);
    rt.loadSceneNow(level);
    auto* ghost = rt.findObjectOfType<scenes::GhostCar>();
    ASSERT_TRUE(ghost && ghost->world()) << "the best run drives as a ghost";
    PoseTrace* traced = nullptr;
    {
        const engine::Runtime::CurrentScope inWorld(*ghost->world());
        ghost->world()->assemble([&] {
            traced = &engine::SceneObject::create("Trace").addComponent<PoseTrace>();
            traced->car = *ghost->worldCar();
        });
    }
    ASSERT_FALSE(ghost->shown().empty());
    for (const auto& part : ghost->shown())
        EXPECT_FALSE(part->getComponent<engine::Collider>()) << part->name();
    const engine::Vector3 shownAtStart = ghost->shown().front()->transform().position();
    ui.runFrames(1);  // the frame in which the level's components start
    const engine::Vector3 standingAt =
        game::Vexa_SceneManager::Instance()->activePlayerVehicle->transform().position();

    float farthest = 0, apart = 0;  // m
    // Half a minute in, the level pauses for a second: the ghost waits.
    const std::size_t pauseAt = 30 * 60;
    for (std::size_t frame = 0; frame < run->frames.size() + 5; ++frame) {
        if (frame == pauseAt) {
            rt.setTimeScale(0);
            const engine::Vector3 before = ghost->worldCar()->transform().position();
            ui.runFrames(60);
            EXPECT_EQ(ghost->worldCar()->transform().position(), before) << "moved in the pause";
            rt.setTimeScale(1);
        }
        ui.runFrames(1);
        const engine::Vector3 shown = ghost->shown().front()->transform().position();
        farthest = std::max(farthest, (shown - shownAtStart).magnitude());
        apart = std::max(apart, (shown - ghost->worldCar()->transform().position()).magnitude());
    }
    EXPECT_EQ(ghost->playback()->state(), game::RunPlayback::State::Matched)
        << ghost->playback()->divergence();
    ASSERT_GE(traced->poses.size(), poses.size() + skipped);
    std::size_t differing = 0, first = 0;
    for (std::size_t k = 0; k < poses.size(); ++k) {
        if (traced->poses[k + skipped] != poses[k] && differing++ == 0) first = k;
    }
    EXPECT_EQ(differing, 0u) << "first at physics step " << first + skipped;
    EXPECT_GT(farthest, 50.0f) << "m: the shown copy follows the ghost round the track";
    EXPECT_LT(apart, 3.0f) << "m from the ghost's car";
    const game::Vexa_CarControllerV3& standing =
        game::Vexa_SceneManager::Instance()->activePlayerVehicle.get();
    EXPECT_LT((standing.transform().position() - standingAt).magnitude(), 0.5f)
        << "m: the ghost drove through the player's car without pushing it";
}

INSTANTIATE_TEST_SUITE_P(Levels, Ghost, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });

}  // namespace
