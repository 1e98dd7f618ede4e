// What a player sees of the tyres in the scripted drift, counted headless: the smoke the sliding
// wheels put out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/ScriptedDrift.h"

namespace {

// Sums the living particles over every emitter of every wheel. An emitter whose particle reference
// is unset adds nothing.
int liveSmoke(const game::Vexa_CarControllerV3& car) {
    int alive = 0;
    for (const auto& wheel : car.allWheelColliders)
        for (const auto& emitter : wheel->allWheelParticles)
            if (const engine::ParticleSystem* p = emitter.particles.tryGet())
                alive += p->aliveCount();
    return alive;
}

// Adds both slip directions and compares the sum with the wheel's own threshold. With a threshold
// of 0.25, slips of 0.15 and 0.15 count as skidding although neither does alone.
bool anyTyreSkids(const game::Vexa_CarControllerV3& car) {
    for (const auto& wheel : car.allWheelColliders) {
        // A fresh hit for each wheel, so no reading carries over from the one before.
        engine::WheelHit hit;
        wheel->wheelCollider().getGroundHit(hit);
        if (std::fabs(hit.forwardSlip) + std::fabs(hit.sidewaysSlip) > wheel->startSlipValue)
            return true;
    }
    return false;
}

TEST(DriftSmoke, TheSlidingTyresSmokeThroughTheSlideAndTheSmokeIsGoneThreeSecondsAfter) {
    engine::Runtime rt;
    int slideFrames = 0, smokyFrames = 0, peak = 0;
    double lastSkid = 0;
    const game::Vexa_CarControllerV3* driven = nullptr;
    const scenes::ScriptedDriftReport report =
        scenes::runScriptedDrift({}, 60, [&](const scenes::DriftPad& pad) {
            const game::Vexa_CarControllerV3& car = *pad.car.controller;
            // Kept for after the run: the car lives on in rt, and the test goes on stepping it
            // below.
            driven = &car;
            engine::WheelHit hit;
            car.RearRightWheelCollider->wheelCollider().getGroundHit(hit);
            const int smoke = liveSmoke(car);
            peak = std::max(peak, smoke);
            // A slide frame is judged by the rear right tyre alone, while the last skid time below
            // considers all the wheels.
            if (std::fabs(hit.sidewaysSlip) > 0.25f) {
                ++slideFrames;
                if (smoke > 0) ++smokyFrames;
            }
            if (anyTyreSkids(car)) lastSkid = rt.time();
        });
    ASSERT_TRUE(report.reachedEntrySpeed);
    // More than two seconds of sliding at 60 frames a second, so the share of smoky frames rests
    // on enough samples.
    ASSERT_GT(slideFrames, 120) << report.toJson();
    std::printf("[ smoke    ] in %d of %d slide frames, at most %d puffs alive\n", smokyFrames,
                slideFrames, peak);
    // Multiplying before the integer division matters, as 9 / 10 alone would be 0. With 150 slide
    // frames, 135 must have smoke.
    EXPECT_GE(smokyFrames, slideFrames * 9 / 10)
        << "smoke in " << smokyFrames << " of " << slideFrames << " slide frames";
    EXPECT_GT(peak, 40) << "a slide smokes from more than a puff or two";

    // The run ends with the car rolling out (its braking locks the tyres too, which smokes as
    // well); 3 s after the last tyre stopped skidding the smoke has thinned out and gone.
    ASSERT_NE(driven, nullptr);
    const double ended = rt.time();
    // Every new skid moves the end to three seconds after it: a skid 1 s into this wait extends it
    // to 4 s. The second condition stops the wait after 10 s if the tyres keep skidding.
    while (rt.time() < lastSkid + 3 && rt.time() < ended + 10) {
        rt.runFrames(1);
        if (anyTyreSkids(*driven)) lastSkid = rt.time();
    }
    ASSERT_LT(rt.time(), ended + 10) << "the car never stopped skidding";
    EXPECT_EQ(liveSmoke(*driven), 0) << "smoke left 3 s after the tyres stopped skidding";
}

}  // namespace
