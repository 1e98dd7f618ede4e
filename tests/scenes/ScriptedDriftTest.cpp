#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/level/DriftManager.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/RunStateFigures.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/ScriptedDrift.h"

namespace {

// The shipped drift car on the drift pad, driven like a player would: a handbrake flick to the
// left at 60 km/h, then throttle and steering to hold the slide.
TEST(ScriptedDrift, ALeftHandDriftIsHeldWithoutSpinningAndBankedAfterTheDriftTime) {
    engine::Runtime rt;
    const scenes::ScriptedDriftReport r = scenes::runScriptedDrift();
    SCOPED_TRACE(r.toJson());
    ASSERT_TRUE(r.reachedEntrySpeed);
    EXPECT_FALSE(r.spunOut);
    EXPECT_GE(r.longestSlideSeconds, 2.0);
    EXPECT_LT(r.peakBodySlip, 45.0f);
    EXPECT_GT(r.driftStarts, 100);  // one signal per sliding step
    EXPECT_GT(r.driftStops, 100);
    // One drift, banked with its multiplier a drift time (1 s) after the slide ended.
    EXPECT_GE(r.multiplierAtClose, 1.0f);
    EXPECT_NEAR(r.pointsBanked, r.pointsBeforeMultiplier * r.multiplierAtClose, 0.01f);
    EXPECT_GT(r.pointsBeforeMultiplier, 50.0f);
    EXPECT_NEAR(r.bankDelaySeconds, 1.0, 0.05);
    EXPECT_EQ(r.coins, 0);  // the coins of a drift arrive with the next one
}

// With the shipped shared skid source, the wheel that slips most drives it: it sounds through
// the slide and falls silent soon after.
TEST(ScriptedDrift, TheSkidSoundPlaysThroughTheSlideAndStopsSoonAfter) {
    engine::Runtime rt;
    const scenes::ScriptedDriftReport r = scenes::runScriptedDrift();
    SCOPED_TRACE(r.toJson());
    ASSERT_GT(r.slideFrames, 60);
    EXPECT_GE(r.slideFramesWithSkidSound, 0.8 * r.slideFrames);
    EXPECT_LE(r.skidSoundAfterSlideSeconds, 0.5);
}

// A car flung off by bad content reports infinite speeds; JSON has no infinity, so those
// figures are written as null and the report still parses.
TEST(ScriptedDrift, FiguresThatAreNotFiniteAreWrittenAsNull) {
    const float inf = std::numeric_limits<float>::infinity();
    scenes::ScriptedDriftReport r;
    r.topSpeed = inf;
    r.peakBodySlip = std::nanf("");
    r.entrySpeed = 61.5f;
    r.trace.push_back({0.5, inf, 3});
    const nlohmann::json parsed = nlohmann::json::parse(r.toJson());
    EXPECT_TRUE(parsed["topSpeedKmh"].is_null());
    EXPECT_TRUE(parsed["peakBodyAngleDegrees"].is_null());
    EXPECT_TRUE(parsed["speedTrace"]["maxKmh"].is_null());
    EXPECT_TRUE(parsed["speedTrace"]["points"][0][1].is_null());
    EXPECT_EQ(parsed["speedTrace"]["points"][0][2], 3.0);
    EXPECT_EQ(parsed["entrySpeedKmh"], 61.5);
}

TEST(ScriptedDrift, TwoRunsInFreshWorldsGiveTheSameFigures) {
    auto once = [] {
        game::Vexa_Settings::resetInstance();
        engine::Runtime rt;
        return scenes::runScriptedDrift();
    };
    const auto a = once(), b = once();
    EXPECT_EQ(a.toJson(), b.toJson());
}

// The car's behaviour, pinned: the final state of the scripted drift (body pose and velocities,
// each wheel's pose and spin, the banked points) hashed against a known-good value. A change
// that alters how the car drives fails here; when the change is meant, update the hash in the
// same commit and say why there.
//
// Each figure is rounded to 1e-4 of its unit before hashing, and the failure message prints
// exactly those rounded figures, so an update can be checked against the table by eye. The
// rounding keeps last-bit noise of the output arithmetic (a quaternion's sign, −0 against 0,
// how a float widens) out of the hash; it cannot make a chaotic run robust to a real change of
// arithmetic, and is not meant to: this test runs in the Debug suite only (a Release build of
// this test gave the same hash when it was pinned).
// The figures and their hash are those an exact replay checks every second
// (RunStateFigures), with the scorer's total after them.
game::RunStateFigures scriptedDriftFinalState() {
    scenes::runScriptedDrift();
    game::RunStateFigures pin = game::RunStateFigures::ofCar(*game::Vexa_CarControllerV3::instance);
    pin.add("scorer.total", game::DriftManager::instance->totalDriftScore);
    return pin;
}

TEST(ScriptedDrift, TheFinalStateMatchesItsKnownGoodHash) {
    engine::Runtime rt;
    const game::RunStateFigures pin = scriptedDriftFinalState();
    constexpr std::uint64_t knownGood = 0xbb1bd9525bafa966ull;
    char found[32];
    std::snprintf(found, sizeof found, "0x%016llxull", static_cast<unsigned long long>(pin.hash()));
    EXPECT_EQ(pin.hash(), knownGood)
        << "the scripted drift ends elsewhere; hash " << found << " of:\n"
        << pin.table();
}

}  // namespace

namespace {

struct DriverCase {
    float flickSeconds;
    float targetSlipDegrees;
};

class DriftCarDoesNotSpin : public ::testing::TestWithParam<DriverCase> {};

// Shorter and longer flicks, and a driver asking for a small or a large angle: the car holds
// a slide and never turns round.
TEST_P(DriftCarDoesNotSpin, AcrossTheSteeringAPlayerUses) {
    engine::Runtime rt;
    scenes::ScriptedDriftPlan plan;
    plan.flickSeconds = GetParam().flickSeconds;
    plan.targetSlipDegrees = GetParam().targetSlipDegrees;
    const scenes::ScriptedDriftReport r = scenes::runScriptedDrift(plan);
    SCOPED_TRACE(r.toJson());
    EXPECT_FALSE(r.spunOut);
    EXPECT_LT(r.peakBodySlip, 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DriftCarDoesNotSpin,
                         ::testing::Values(DriverCase{0.25f, 20}, DriverCase{0.5f, 35},
                                           DriverCase{0.5f, 20}, DriverCase{0.25f, 35}));

}  // namespace
