// The drift telemetry of the scripted drift on the pad: one drift, sampled from the frame the
// scorer opens it to the frame it closes it, closed by the scorer's timer or by the level's end,
// and drawn as a chart.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/level/DriftManager.h"
#include "game/level/DriftPlot.h"
#include "game/level/DriftTelemetry.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "scenes/DriftPadScene.h"
#include "scenes/ScriptedDrift.h"
#include "tests/support/PngRead.h"
#include "tests/support/TempDirectory.h"

namespace {

TEST(DriftTelemetry, FollowsTheScriptedSlideFromOpeningToTheTimerAndBanksWhatTheScorerBanked) {
    engine::Runtime rt;
    const scenes::ScriptedDriftReport report = scenes::runScriptedDrift();
    // Fatal on a mismatch, because front() of an empty list is undefined.
    ASSERT_EQ(report.drifts.size(), 1u);
    const game::DriftRecord& drift = report.drifts.front();
    EXPECT_EQ(drift.why, game::DriftEnd::TimerRanOut);
    EXPECT_EQ(drift.banked, report.pointsBanked);
    EXPECT_NEAR(drift.peakSlipAngle, report.peakBodySlip, 1.0f);
    EXPECT_NEAR(drift.end - drift.start, report.longestSlideSeconds + 1.0, 0.2)
        << "s: the slide and the scorer's second of drift time after it";
    ASSERT_GT(drift.samples.size(), 100u);
    // The record opens before any points are scored and its last sample holds the score at the
    // close, so that sample's points times its multiplier give the banked sum: 400 points at a
    // multiplier of 2 would bank 800.
    EXPECT_EQ(drift.samples.front().points, 0.0f);
    EXPECT_EQ(drift.samples.back().multiplier, report.multiplierAtClose);
    EXPECT_NEAR(drift.samples.back().points * drift.samples.back().multiplier, drift.banked, 1e-3);
    EXPECT_GT(drift.samples.back().time, drift.samples.front().time);
    for (const game::DriftSample& s : drift.samples) EXPECT_GT(s.speed, 30.0f);

    test::TempDirectory dir;
    // The pad is still alive in rt after the run, so its telemetry can be looked up and drawn
    // here.
    const game::DriftTelemetry& telemetry = *rt.findObjectOfType<game::DriftTelemetry>();
    // The result is an optional error text: empty means that the chart was written.
    EXPECT_FALSE(game::writeDriftPlot(telemetry, "drift", dir.path() / "drift.svg"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "drift.svg"));

    const auto json = nlohmann::json::parse(report.toJson()).at("telemetry").at("drifts");
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0].at("why"), "timer ran out");
    EXPECT_EQ(json[0].at("samples").size(), drift.samples.size());
    // Each sample is written as an array of five values rather than as an object with named
    // fields.
    EXPECT_EQ(json[0].at("samples")[0].size(), 5u);
}

TEST(DriftTelemetry, ADriftOpenWhenTheLevelEndsIsClosedByIt) {
    engine::Runtime rt;
    bool ended = false;
    const scenes::ScriptedDriftReport report =
        scenes::runScriptedDrift({}, 60, [&](const scenes::DriftPad& pad) {
            // What the level controller does at the end: scoring stops and the drift is banked.
            if (!ended && pad.scorer->driftScore > 50) {
                // Done once, in the first frame with more than 50 points; `ended` also proves that
                // the score got that far, so the drift was certainly open.
                pad.scorer->isDrift = false;
                ended = true;
            }
        });
    ASSERT_TRUE(ended);
    ASSERT_EQ(report.drifts.size(), 1u);
    EXPECT_EQ(report.drifts[0].why, game::DriftEnd::LevelEnded);
    EXPECT_GT(report.drifts[0].banked, 50.0f);
    EXPECT_EQ(report.drifts[0].banked, report.pointsBanked);
}

// What went wrong during an open drift names its end, though the scorer's timer closes it.
struct Mishap {
    const char* name;
    std::function<void(game::Vexa_CarControllerV3&)> during;
    game::DriftEnd why;
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const Mishap& m, std::ostream* os) {
    *os << m.name;
}

// The player's car hit at `speed` m/s.
std::function<void(game::Vexa_CarControllerV3&)> hitAt(float speed) {
    // The speed is captured by value, because the returned function is called long after hitAt has
    // returned.
    return [speed](game::Vexa_CarControllerV3& car) {
        engine::Collision hit;
        hit.relativeVelocity = {0, 0, speed};
        // Raised straight on the collision event, so listeners get a hit of exactly this speed
        // while no contact moves the car.
        game::Vexa_CarControllerV3::OnVexaPlayerCollision.raise(&car, hit);
    };
}

class DriftEnding : public ::testing::TestWithParam<Mishap> {};

TEST_P(DriftEnding, SaysWhatEndedIt) {
    engine::Runtime rt;
    const scenes::DriftPad pad = scenes::assembleDriftPad();
    // Lets the freshly assembled pad run for a while before the drift is opened.
    rt.runFrames(30);
    // A drift opened by hand on the standing car: the scorer closes it a drift time later.
    pad.scorer->isDrifting = true;
    // The telemetry needs to see the drift open before the mishap happens, or there would be no
    // record to mark.
    rt.runFrames(2);
    GetParam().during(*pad.car.controller);
    // Long enough for the scorer's timer to run out on a car that does not slide, which closes the
    // record.
    rt.runFrames(90);
    const auto& drifts = pad.telemetry->drifts();
    ASSERT_EQ(drifts.size(), 1u);
    EXPECT_EQ(drifts[0].why, GetParam().why) << game::driftEndName(drifts[0].why);
}

// The two hits bracket the crash limit: 8 m/s counts as a crash, while 1 m/s ends like a drift in
// which nothing happened.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriftEnding,
    ::testing::Values(
        Mishap{"Nothing", [](game::Vexa_CarControllerV3&) {}, game::DriftEnd::TimerRanOut},
        Mishap{"AHardHit", hitAt(8), game::DriftEnd::Crash},
        Mishap{"AGraze", hitAt(1), game::DriftEnd::TimerRanOut},
        Mishap{"GoingBackwards",
               [](game::Vexa_CarControllerV3& car) {
                   // 8 m/s backwards in the car's own frame, turned into world space by its
                   // rotation, so the case holds whichever way the car faces on the pad.
                   car.rigid->setVelocity(car.transform().rotation() * engine::Vector3{0, 0, -8});
               },
               game::DriftEnd::Spin}),
    [](const ::testing::TestParamInfo<Mishap>& m) { return m.param.name; });

TEST(DriftPlot, IsWrittenAsPngOrSvgAndABadFileIsNamed) {
    test::TempDirectory dir;
    game::DriftRecord drift;
    drift.start = 1;
    drift.end = 3;
    drift.why = game::DriftEnd::Spin;
    // 21 samples a tenth of a second apart: the first is at 1 and the last, i = 20, at 1 + 2.0 =
    // 3, matching the record's start and end.
    for (int i = 0; i <= 20; ++i) drift.samples.push_back({1 + i * 0.1, 5.0f * i, 60, 1, 2.0f * i});

    const auto png = dir.path() / "drift.png";
    ASSERT_FALSE(game::writeDriftPlot({drift}, "one drift", png, 4));
    const test::PngImage image = test::readPng(png);
    EXPECT_EQ(image.width, 1200);
    EXPECT_EQ(image.height, 900);

    const auto svg = dir.path() / "drift.svg";
    ASSERT_FALSE(game::writeDriftPlot({drift}, "one drift", svg, 4));
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<svg"), std::string::npos);

    // The extension picks the format, and an unknown one is refused with a message that names the
    // file.
    const auto wrong = game::writeDriftPlot({drift}, "one drift", dir.path() / "drift.txt");
    ASSERT_TRUE(wrong);
    EXPECT_NE(wrong->find("drift.txt': a chart is written as .png or .svg"), std::string::npos);
    // The folder "no" does not exist and is not created for the chart, so the file cannot be
    // opened and the message gives its full path.
    const auto nowhere = game::writeDriftPlot({drift}, "one drift", dir.path() / "no" / "d.png");
    ASSERT_TRUE(nowhere);
    EXPECT_NE(nowhere->find("cannot write '" + (dir.path() / "no" / "d.png").string()),
              std::string::npos)
        << *nowhere;
}

}  // namespace
