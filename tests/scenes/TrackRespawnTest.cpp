// A car that leaves the world is put back on the road at the last waypoint it passed, at rest
// and facing the driving direction; a car on the grass is left alone.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "game/level/TrackRespawn.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/TrackScene.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

struct Escape {
    const char* how;
    float across;  // m right of the centreline (negative: left)
    float height;  // m above the ground
    bool putBack;
};

void PrintTo(const Escape& e, std::ostream* os) {
    *os << e.how;
}

class LeavingTheWorld : public ::testing::TestWithParam<Escape> {};

float waypointSpacing(const scenes::Track& track) {
    return track.description.centreline.length() / static_cast<float>(track.waypoints.size());
}

// Carries the car along the road from the start past the first five waypoints, as driving
// would.
void carryPastFiveWaypoints(engine::Runtime& rt, const scenes::TrackScene& scene) {
    const scenes::TrackDescription& track = scene.track.description;
    for (float d = track.startDistance;
         d < track.startDistance + 5.5f * waypointSpacing(scene.track); d += 2) {
        const scenes::TrackSpline::Sample s = track.centreline.at(d);
        scene.car.body->teleport(s.position + Vector3{0, 0.5f, 0},
                                 Quaternion::lookRotation(s.forward));
        rt.runFrames(1);
    }
}

TEST_P(LeavingTheWorld, PutsTheCarBackAtTheLastWaypointPassed) {
    const Escape& e = GetParam();
    engine::Runtime rt;
    const scenes::TrackScene scene = scenes::assembleTrackScene("tracks/level2.json");
    const scenes::Track& track = scene.track;
    engine::RigidBody& body = *scene.car.body;
    rt.runFrames(10);
    carryPastFiveWaypoints(rt, scene);
    ASSERT_EQ(scene.respawn->lastPassed, 4);
    const scenes::TrackSpline& line = track.description.centreline;
    const float spacing = waypointSpacing(track);

    const scenes::TrackSpline::Sample there =
        line.at(track.description.startDistance + 5.5f * spacing);
    const Vector3 away = there.position + there.right * e.across + Vector3{0, e.height, 0};
    body.teleport(away, Quaternion::euler(0, 123, 40));
    body.setVelocity({5, -20, 3});
    rt.runFrames(2);

    const engine::Transform& waypoint = track.waypoints[4]->transform();
    const engine::Transform& car = scene.car.root->transform();
    if (!e.putBack) {
        EXPECT_EQ(scene.respawn->respawns, 0);
        EXPECT_LT(Vector3::distance(car.position(), away), 2.0f);
        return;
    }
    EXPECT_EQ(scene.respawn->respawns, 1);
    EXPECT_LT(Vector3::distance(car.position(), waypoint.position() + Vector3{0, 0.5f, 0}), 0.5f);
    EXPECT_GT(Vector3::dot(car.forward(), waypoint.forward()), 0.99f);
    EXPECT_LT(body.velocity().magnitude(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTheWorld,
                         ::testing::Values(Escape{"over the right barrier", 19, 1, true},
                                           Escape{"over the left barrier", -19, 1, true},
                                           Escape{"far off in the air", 60, 30, true},
                                           Escape{"below the ground", 0, -6, true},
                                           Escape{"onto the grass", 10, 0.5f, false}));

// A level's replay starts by setting the car back at its first recorded pose: that is no car
// leaving the world, and the waypoint it is beyond is followed from where it stands.
TEST(TrackRespawn, AReplayMovesTheCarWithoutItBeingPutBack) {
    engine::Runtime rt;
    const scenes::TrackScene scene = scenes::assembleTrackScene("tracks/level2.json");
    game::Vexa_Recorder& recorder = *scene.registry->recorder;
    rt.runFrames(10);
    recorder.Record();
    carryPastFiveWaypoints(rt, scene);
    recorder.Record();  // stops
    ASSERT_EQ(scene.respawn->lastPassed, 4);

    recorder.Play();
    rt.runFrames(2);
    EXPECT_EQ(scene.respawn->respawns, 0);
    const int startWaypoint = static_cast<int>(scene.track.waypoints.size()) - 1;
    EXPECT_EQ(scene.respawn->lastPassed, startWaypoint);
    while (recorder.mode == game::Vexa_Recorder::Mode::Play) rt.runFrames(1);
    rt.runFrames(30);
    EXPECT_EQ(scene.respawn->respawns, 0);
    EXPECT_LT(Vector3::distance(scene.car.root->transform().position(), scene.track.startPosition),
              scene.track.outerLimit());
}

TEST(TrackRespawn, BeforeTheFirstWaypointTheCarGoesBackToTheStart) {
    engine::Runtime rt;
    const scenes::TrackScene scene = scenes::assembleTrackScene("tracks/level1.json");
    rt.runFrames(10);
    scene.car.body->teleport({0, -20, 0}, Quaternion::identity());
    rt.runFrames(2);
    EXPECT_EQ(scene.respawn->respawns, 1);
    const engine::Transform& car = scene.car.root->transform();
    EXPECT_LT(Vector3::distance(car.position(), scene.track.startPosition), 1.0f);
    EXPECT_GT(Vector3::dot(car.forward(), scene.track.startRotation * Vector3::forward()), 0.99f);
}

}  // namespace
