// The waypoint driver on every track, playing through the on-screen controls: all laps inside
// the level's time, on the road, drifting through the bends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Canvas.h"
#include "game/level/DriftManager.h"
#include "game/level/TrackRespawn.h"
#include "tests/scenes/TrackRun.h"

namespace {

using track_test::driveTrack;
using track_test::levelFile;

// The parameter is the level number that levelFile() turns into a path.
class DriverOnEveryTrack : public ::testing::TestWithParam<int> {};

TEST_P(DriverOnEveryTrack, CompletesAllLapsInTimeOnTheRoadAndScoresDrifts) {
    engine::Runtime rt;
    // The log is shared by the whole process, so errors counted from earlier tests would otherwise
    // fail the check at the end.
    engine::Log::clear();
    track_test::DrivenTrack run = driveTrack(levelFile(GetParam()));
    const scenes::TrackDescription& track = run.scene.track.description;
    // A reference to the counter's own list, which grows while the frames run; the loop below
    // relies on seeing each new crossing.
    const auto& crossings = run.laps->crossings;
    // The level's time in frames of 1/60 s: 90 s would allow 5400. The loop stops sooner once the
    // laps are done, and the fixed step keeps game time independent of the machine's speed.
    const int frameLimit = static_cast<int>(track.LevelTime * 60);
    for (int f = 0; f < frameLimit && static_cast<int>(crossings.size()) < track.TotalLaps; ++f)
        rt.frame(1.0 / 60);

    // With no crossing at all, the time simulated so far is reported instead.
    const double time = crossings.empty() ? rt.time() : crossings.back();
    const float points = run.scene.scorer->totalDriftScore;
    std::printf(
        "[ track    ] %s \"%s\": %zu of %d laps in %.1f s (LevelTime %.0f s), %.0f drift "
        "points, %d drifts, %.1f s sliding\n",
        levelFile(GetParam()).c_str(), track.name.c_str(), crossings.size(), track.TotalLaps, time,
        track.LevelTime, points, run.driver->drifts, run.grass->slidingTime);

    // Fatal on purpose: the checks that follow read the first crossing, which must not be done on
    // an empty list.
    ASSERT_EQ(static_cast<int>(crossings.size()), track.TotalLaps) << "laps not done in time";
    EXPECT_LT(time, track.LevelTime);
    // A lap is a whole lap: the start is clear of the finish line.
    EXPECT_GT(crossings.front(), 10.0);
    // The longest unbroken stretch is limited, not the total, so brief touches in several bends
    // are allowed.
    EXPECT_LT(run.grass->longestRun, 0.5) << "wheels on the grass for more than a moment";
    EXPECT_EQ(run.scene.respawn->respawns, 0);
    EXPECT_GT(points, 0.0f) << "no drift banked";
    // The comparison is strict: two laps need at least three drifts.
    EXPECT_GT(run.driver->drifts, track.TotalLaps) << "fewer than one drift a lap";
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, DriverOnEveryTrack, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

TEST(WaypointDriver, DrivesOnlyThroughTheOnScreenControls) {
    engine::Runtime rt;
    engine::Log::clear();
    track_test::DrivenTrack run = driveTrack(levelFile(1));
    // Hidden before the first frame is run, so the driver has had no chance to press anything.
    run.scene.controls.canvas->sceneObject().setActive(false);
    rt.runFrames(180);
    EXPECT_LT(run.scene.car.controller->speed, 1.0f) << "the car moved with no controls to press";
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u) << "hidden controls are no error";
    // The same driver has to pick the controls up again without being rebuilt.
    run.scene.controls.canvas->sceneObject().setActive(true);
    rt.runFrames(180);
    EXPECT_GT(run.scene.car.controller->speed, 30.0f);
}

TEST(WaypointDriver, BacksAwayFromABarrierItIsStuckAgainstAndDrivesOn) {
    engine::Runtime rt;
    track_test::DrivenTrack run = driveTrack(levelFile(1));
    // Nose against the barrier on the left of the start straight.
    const scenes::TrackSpline::Sample at = run.scene.track.description.centreline.at(30);
    // Keeps the body's origin 2.3 m short of the barrier, leaving room for the front of the car.
    const float offset = run.scene.track.description.barrierOffset() - 2.3f;
    run.scene.car.body->teleport(at.position - at.right * offset + engine::Vector3{0, 0.5f, 0},
                                 engine::Quaternion::lookRotation(at.right * -1.0f));
    // 900 frames to notice that it is stuck, reverse, turn and get past five waypoints.
    rt.runFrames(60 * 15);
    EXPECT_GE(run.driver->reversals, 1);
    // lastPassed counts from 0, so 4 is the fifth waypoint.
    EXPECT_GE(run.scene.respawn->lastPassed, 4) << "it should be on its way round the lap";
    // The car must free itself; being put back on the road would also get it moving again, but
    // does not count.
    EXPECT_EQ(run.scene.respawn->respawns, 0);
}

}  // namespace
