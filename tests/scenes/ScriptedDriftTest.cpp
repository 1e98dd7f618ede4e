#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "game/vehicle/settings/Vexa_Settings.h"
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
