/*
 * Runs a car through the physics at 60 frames a second and reads its figures from the controller,
 * the rear right wheel and the rigid body. Each measuring function creates its Runtime before it
 * assembles a scene, then repeats one cycle: set the inputs, run a frame, read what came of it.
 * The straight run writes its own track file, while both turning runs use the drift pad and share
 * the throttle rule and the slip reading.
 */
#include "tests/scenes/CarFigures.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>

#include "engine/content/ContentPaths.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/level/DriftTelemetry.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/CarAssembler.h"
#include "scenes/DriftPadScene.h"
#include "scenes/TestTrack.h"
#include "tests/support/TempDirectory.h"

namespace test {
namespace {

using game::bodySlipDegrees;
using game::Vexa_CarControllerV3;

constexpr double fps = 60;
constexpr float slideThreshold = 0.25f;  // rear right |sideways slip| that signals a drift

float rearRightSlip(Vexa_CarControllerV3& car) {
    engine::WheelHit hit;
    car.RearRightWheelCollider->wheelCollider().getGroundHit(hit);
    return std::fabs(hit.sidewaysSlip);
}

// Throttle that holds `speed` km/h.
float holdSpeed(const Vexa_CarControllerV3& car, float speed) {
    // Full throttle from 10 km/h below the target, half at 5 below, none at or above it. Nothing
    // brakes, so an overspeeding car coasts down. A car that needs 0.3 throttle to keep its pace
    // settles about 3 km/h under the target.
    return engine::math::clamp((speed - car.speed) * 0.1f, 0.0f, 1.0f);
}

}  // namespace

StraightFigures driveStraight(const std::string& carFile, double seconds) {
    TempDirectory dir;
    const auto trackFile = dir.path() / "straight.json";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the track is assembled from it.
    std::ofstream(trackFile) << R"({
      "name": "Straight",
      "materials": { "asphalt": { "friction": 1.0, "bounciness": 0.0 } },
      "ground": { "size": [60, 1, 2600], "material": "asphalt", "tag": "Road" },
      "spawn": { "position": [0, 0, -1250], "yawDegrees": 0 }
    })";
    engine::Runtime rt;
    const scenes::TestTrack track = scenes::assembleTestTrack(trackFile);
    const scenes::AssembledCar made =
        scenes::assembleCar(engine::contentPath(carFile),
                            track.spawnPosition + engine::Vector3{0, 0.5f, 0}, track.spawnRotation);
    Vexa_CarControllerV3& car = *made.controller;
    rt.frame(1.0 / fps);  // settle onto the ground before the clock starts
    const double start = rt.time();
    StraightFigures figures;
    while (rt.time() - start < seconds) {
        car.gasInput = 1;
        rt.frame(1.0 / fps);
        const double t = rt.time() - start;
        // Infinity means not reached yet, so only the first crossing is stored, timed at the end
        // of its frame. A car that never gets there keeps infinity. The spawn has x = 0, so |x| is
        // the drift off the line.
        if (car.speed >= 80 && !std::isfinite(figures.to80)) {
            figures.to80 = t;
            figures.sidewaysAt80 = std::fabs(made.root->transform().position().x);
        }
        if (car.speed >= 100 && !std::isfinite(figures.to100)) figures.to100 = t;
        figures.topSpeed = std::max(figures.topSpeed, car.speed);
    }
    return figures;
}

CorneringFigures cornerSteadily(const std::string& carFile, float speed, float steer) {
    engine::Runtime rt;
    const scenes::DriftPad pad = scenes::assembleDriftPad(scenes::driftPadFile, carFile);
    Vexa_CarControllerV3& car = *pad.car.controller;
    CorneringFigures figures;
    double speedSum = 0;
    int judged = 0;
    for (int frame = 0; frame < 60 * 14; ++frame) {
        // Frames 0 to 360 run straight to gain speed, steering starts at frame 361, and frames 540
        // to 839 are judged.
        const bool cornering = frame > 60 * 6;
        car.gasInput = holdSpeed(car, speed);
        car.steerInput = cornering ? steer : 0.0f;
        rt.frame(1.0 / fps);
        if (!cornering || frame < 60 * 9) continue;  // judge the settled turn
        figures.bodyAngle = std::max(figures.bodyAngle, std::fabs(bodySlipDegrees(car)));
        figures.rearSlip = std::max(figures.rearSlip, rearRightSlip(car));
        figures.drifted = figures.drifted || car.driftingNow;
        speedSum += car.speed;
        ++judged;
    }
    // The loop has no early exit, so 300 frames are always judged and the divisor is not zero.
    figures.speed = static_cast<float>(speedSum / judged);
    return figures;
}

float cornerGrip(const std::string& carFile) {
    engine::Runtime rt;
    const scenes::DriftPad pad = scenes::assembleDriftPad(scenes::driftPadFile, carFile);
    Vexa_CarControllerV3& car = *pad.car.controller;
    constexpr float g = 9.81f;   // m/s²
    constexpr double sweep = 6;  // s from straight ahead to full lock
    constexpr int window = 30;   // frames averaged (half a second)
    std::deque<float> recent;
    float best = 0;
    float lastHeading = 0;
    for (int frame = 0; frame < 60 * (6 + sweep); ++frame) {
        // Runs from -6 to just under 6: frame 540 gives 3 s and half lock, and the last frame,
        // 719, about 0.997 of full lock.
        const double turning = frame / fps - 6;
        car.gasInput = holdSpeed(car, 60);
        car.steerInput = turning > 0 ? static_cast<float>(std::min(1.0, turning / sweep)) : 0.0f;
        rt.frame(1.0 / fps);
        // The path's own curvature: the turn of the velocity, not of the body, which a slide
        // or the steering helper can make differ.
        const engine::Vector3 v = car.rigid->velocity();
        const float heading = std::atan2(v.x, v.z);
        float turned = heading - lastHeading;
        // Updated on the straight frames too, so the first turning frame is compared with the
        // frame just before it.
        lastHeading = heading;
        // Keeps the turn on the short way round: from 3.1 to -3.1 rad the difference is -6.2,
        // which becomes about 0.08.
        if (turned > engine::math::pi) turned -= 2 * engine::math::pi;
        if (turned < -engine::math::pi) turned += 2 * engine::math::pi;
        if (turning <= 0) continue;
        // Leaves before the sliding frame is added, so only gripping frames count.
        if (rearRightSlip(car) > slideThreshold) break;
        // Speed times turn rate is lateral acceleration: 16.7 m/s turning 0.01 rad in a frame is
        // 0.6 rad/s, about 10 m/s² or 1.02 g.
        recent.push_back(v.magnitude() * std::fabs(turned) * static_cast<float>(fps) / g);
        if (recent.size() > window) recent.pop_front();
        // Only a full window counts, so a single-frame spike cannot set the best. A rear that
        // slides before 30 turning frames have passed leaves the result at 0.
        if (recent.size() == window) {
            float sum = 0;
            for (float a : recent) sum += a;
            best = std::max(best, sum / window);
        }
    }
    return best;
}

}  // namespace test
