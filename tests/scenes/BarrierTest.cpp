// Barriers a car at top speed cannot pass: on every track, head-on and glancing, on the
// straightest stretch and at the sharpest bend; and the drift pad's ring of walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/content/ContentPaths.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiTestInput.h"
#include "game/level/TrackRespawn.h"
#include "scenes/DriftPadScene.h"
#include "scenes/TrackScene.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float topSpeed = 220 / 3.6f;  // m/s, where the car's engine stops pulling

float distanceFromCentreline(const scenes::TrackSpline& line, Vector3 p) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& s : line.samples())
        nearest = std::min(nearest, std::hypot(p.x - s.position.x, p.z - s.position.z));
    return nearest;
}

class BarrierAtTopSpeed : public ::testing::TestWithParam<int> {};

TEST_P(BarrierAtTopSpeed, KeepsTheCarOnTheTrackHeadOnAndGlancing) {
    const std::string file = "tracks/level" + std::to_string(GetParam()) + ".json";
    // The straightest and the sharpest places of the lap.
    float straightAt = 0, bendAt = 0, bendTurn = 0;
    {
        engine::Runtime probe;
        const scenes::Track track = scenes::assembleTrack(engine::contentPath(file));
        // Straightest: the least bent 60 m; sharpest: the most bent sample.
        const auto& samples = track.description.centreline.samples();
        const std::size_t n = samples.size();
        float flattest = 1e9f, sharpest = 0;
        for (std::size_t i = 0; i < n; ++i) {
            float bent = 0;
            for (std::size_t k = n - 10; k <= n + 10; ++k)
                bent = std::max(bent, std::fabs(samples[(i + k) % n].curvature));
            if (bent < flattest) {
                flattest = bent;
                straightAt = samples[i].distance;
            }
            if (std::fabs(samples[i].curvature) > sharpest) {
                sharpest = std::fabs(samples[i].curvature);
                bendAt = samples[i].distance;
                bendTurn = samples[i].curvature;
            }
        }
    }
    for (float at : {straightAt, bendAt}) {
        for (float side : {-1.0f, 1.0f}) {
            for (float angle : {90.0f, 30.0f}) {
                // A glancing line into the inside of a bend runs along the road instead.
                if (at == bendAt && side * bendTurn > 0 && angle < 90) continue;
                SCOPED_TRACE("at " + std::to_string(at) + " m, side " + std::to_string(side) +
                             ", " + std::to_string(angle) + " degrees");
                engine::Runtime rt;
                const scenes::TrackScene scene = scenes::assembleTrackScene(file);
                // Off, so that nothing puts back a car that got through.
                scene.respawn->setEnabled(false);
                const scenes::TrackDescription& d = scene.track.description;
                const scenes::TrackSpline::Sample s = d.centreline.at(at);
                const Vector3 heading =
                    Quaternion::angleAxis(side * angle, Vector3::up()) * s.forward;
                scene.car.body->teleport(s.position + Vector3{0, 0.5f, 0},
                                         Quaternion::lookRotation(heading));
                scene.car.body->setVelocity(heading * topSpeed);
                engine::UiTestInput touch(rt);
                touch.press("GasButton");
                float farthest = 0, lowest = 1;
                for (int frame = 0; frame < 180; ++frame) {
                    touch.runFrames(1);
                    const Vector3 p = scene.car.root->transform().position();
                    farthest = std::max(farthest, distanceFromCentreline(d.centreline, p));
                    lowest = std::min(lowest, p.y);
                }
                EXPECT_GT(farthest, d.barrierOffset() - 2.5f)
                    << "the car never reached the barrier";
                EXPECT_LT(farthest, d.barrierOffset()) << "the car got into or over the barrier";
                EXPECT_GT(lowest, -0.5f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BarrierAtTopSpeed, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

// At full throttle from the spawn the car reaches about 130 km/h before the ring of walls;
// at 10 degrees it used to pass through the seam of two walls and fall for ever.
class DriftPadWall : public ::testing::TestWithParam<float> {};

TEST_P(DriftPadWall, HoldsACarAtFullThrottle) {
    engine::Runtime rt;
    const scenes::DriftPad pad = scenes::assembleDriftPad();
    pad.car.root->transform().setRotation(Quaternion::euler(0, GetParam(), 0));
    engine::UiTestInput touch(rt);
    touch.press("GasButton");
    float farthest = 0, lowest = 1;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        touch.runFrames(1);
        const Vector3 p = pad.car.root->transform().position();
        farthest = std::max(farthest, std::hypot(p.x, p.z));
        lowest = std::min(lowest, p.y);
    }
    EXPECT_GT(farthest, 145.0f) << "the car never reached the wall";
    EXPECT_LT(farthest, 149.5f);
    EXPECT_GT(lowest, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(Headings, DriftPadWall, ::testing::Values(0.0f, 10.0f, 45.0f));

}  // namespace
