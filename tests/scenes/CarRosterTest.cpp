// Every car of the roster, driven as a player would: it assembles with one collider on its
// "Player" root, drives straight to 80 km/h, grips in an ordinary turn, holds the scripted drift
// without spinning, and its file's garage figures are what the physics measures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "scenes/CarAssembler.h"
#include "scenes/ScriptedDrift.h"
#include "tests/scenes/CarFigures.h"

namespace {

class RosterCar : public ::testing::TestWithParam<int> {};

TEST_P(RosterCar, DrivesGripsHoldsTheDriftAndShowsItsMeasuredFigures) {
    const std::string file = scenes::carFile(GetParam());
    const scenes::CarSummary summary = scenes::readCarSummary(engine::contentPath(file));
    {
        engine::Runtime rt;
        const scenes::AssembledCar car = scenes::assembleRosterCar(GetParam(), {}, {});
        EXPECT_EQ(car.root->tag(), "Player");
        EXPECT_EQ(car.root->getComponents<engine::Collider>().size(), 1u)
            << "a finish trigger must see one entry per crossing";
    }

    const test::StraightFigures straight = test::driveStraight(file);
    EXPECT_LT(straight.to80, 15.0) << "s to 80 km/h";
    EXPECT_LT(straight.sidewaysAt80, 0.1f) << "m off the line at 80 km/h";

    const test::CorneringFigures turn = test::cornerSteadily(file);
    EXPECT_NEAR(turn.speed, 60.0f, 8.0f);
    EXPECT_FALSE(turn.drifted) << "an ordinary turn signalled a drift";
    EXPECT_LT(turn.rearSlip, 0.25f);

    scenes::ScriptedDriftPlan plan;
    plan.carFile = file;
    scenes::ScriptedDriftReport drift;
    {
        engine::Runtime rt;
        drift = scenes::runScriptedDrift(plan);
    }
    SCOPED_TRACE(drift.toJson());
    ASSERT_TRUE(drift.reachedEntrySpeed);
    EXPECT_FALSE(drift.spunOut);
    EXPECT_GE(drift.longestSlideSeconds, 2.0);
    EXPECT_GT(drift.peakRearRightSlip, 0.25f);
    EXPECT_LT(drift.peakBodySlip, 35.0f) << "degrees";

    const float grip = test::cornerGrip(file);
    std::printf(
        "%-7s %-11s 0-100 %5.2f s  top %5.1f km/h  grip %.2f g  slide %.2f s  "
        "hold %4.1f deg  peak %4.1f deg\n",
        file.substr(5, 5).c_str(), summary.displayName.c_str(), straight.to100, straight.topSpeed,
        grip, drift.longestSlideSeconds, drift.holdBodySlip, drift.peakBodySlip);

    // The garage shows these; they must be what the car does.
    const scenes::CarProperties& shown = summary.properties;
    EXPECT_NEAR(shown.topSpeed, straight.topSpeed, 1.0f) << "km/h";
    EXPECT_NEAR(shown.acceleration, straight.to100, 0.1) << "s from rest to 100 km/h";
    EXPECT_NEAR(shown.grip, grip, 0.02f) << "g";
    EXPECT_NEAR(shown.drift, drift.holdBodySlip, 0.5f) << "degrees";
}

INSTANTIATE_TEST_SUITE_P(Roster, RosterCar, ::testing::Range(0, scenes::rosterSize),
                         [](const ::testing::TestParamInfo<int>& car) {
                             return "Car" + std::to_string(car.param);
                         });

}  // namespace
