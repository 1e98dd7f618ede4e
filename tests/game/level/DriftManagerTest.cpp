#include "game/level/DriftManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/TextLabel.h"

using engine::Runtime;
using engine::SceneObject;
using engine::TextLabel;
using game::DriftManager;
using game::DriftMode;

namespace {

// Stands in for the car controller: its slide test runs every physics step and reports to
// the scorer; every frame it copies its flag and speed into the scorer.
struct SlidingCar : engine::Behaviour {
    DriftManager* manager = nullptr;
    bool sliding = false;  // what the rear wheel's slide test says, set by the test
    float speed = 80;      // km/h
    bool driftingNow = false;

    void onPhysicsStep() override {
        driftingNow = sliding;
        if (sliding) {
            manager->StartDrfit();
        } else {
            manager->StopDrift();
        }
    }
    void onUpdate() override {
        manager->isDriftingTemp = driftingNow;
        manager->speed = speed;
    }
};

// Reads the total label right after the scorer's start, before any frame update.
struct StartWitness : engine::Behaviour {
    TextLabel* label = nullptr;
    std::string seen;
    void onStart() override { seen = label->text; }
};

// A level scene with the car, the scorer and its labels, run frame by frame at `fps`.
struct DriftLevel {
    Runtime rt;
    double fps;
    SlidingCar* car = nullptr;
    DriftManager* scorer = nullptr;
    TextLabel* driftLabel = nullptr;
    TextLabel* totalLabel = nullptr;
    TextLabel* factorLabel = nullptr;
    SceneObject* menu = nullptr;
    StartWitness* witness = nullptr;

    explicit DriftLevel(double framesPerSecond = 60,
                        const std::function<void(DriftManager&)>& configure = {})
        : fps(framesPerSecond) {
        DriftManager::instance.reset();
        DriftManager::earnedCoin = -1;
        rt.assemble([&] {
            // The car first, so within a frame it writes its flag before the scorer reads it.
            car = &SceneObject::create("Car").addComponent<SlidingCar>();
            menu = &SceneObject::create("DriftMenu");
            factorLabel = &SceneObject::create("DriftFactor").addComponent<TextLabel>();
            factorLabel->sceneObject().transform().setParent(&menu->transform());
            driftLabel = &SceneObject::create("DriftScore").addComponent<TextLabel>();
            totalLabel = &SceneObject::create("TotalScore").addComponent<TextLabel>();
            scorer = &SceneObject::create("DriftManager").addComponent<DriftManager>();
            scorer->driftScoreText = driftLabel;
            scorer->totalDriftScoreText = totalLabel;
            scorer->driftFactorText = factorLabel;
            scorer->driftScoreMenu = menu;
            witness = &SceneObject::create("Witness").addComponent<StartWitness>();
            witness->label = totalLabel;
            car->manager = scorer;
            if (configure) configure(*scorer);
        });
        menu->setActive(false);
        rt.frame(1.0 / fps);  // components start
    }

    void run(double seconds) { rt.runFrames(static_cast<int>(std::lround(seconds * fps)), fps); }
    void slide(double seconds, float kmh) {
        car->speed = kmh;
        car->sliding = true;
        run(seconds);
        car->sliding = false;
    }
    // Runs until the first frame in which the scorer sees a drift.
    void runUntilDrifting() {
        for (int i = 0; i < 10 && !scorer->isDrifting; ++i) rt.frame(1.0 / fps);
        ASSERT_TRUE(scorer->isDrifting);
    }
    bool driftLabelShown() const { return driftLabel->sceneObject().activeSelf(); }
};

TEST(DriftManagerStart, PublishesItselfResetsCoinsAndShowsTheTotalBeforeTheFirstUpdate) {
    struct Case {
        float total;
        const char* atStart;
        const char* afterFirstFrame;
    };
    for (const Case c : {Case{0.0f, "0", "0"}, Case{12.5f, "12.5", "12"}}) {
        SCOPED_TRACE(c.atStart);
        DriftLevel level(60, [&](DriftManager& s) { s.totalDriftScore = c.total; });
        EXPECT_EQ(DriftManager::instance.tryGet(), level.scorer);
        EXPECT_EQ(DriftManager::earnedCoin, 0);
        EXPECT_TRUE(level.scorer->isDrift);
        EXPECT_EQ(level.witness->seen, c.atStart);
        // The first frame banks the empty "last drift", which rewrites the label whole.
        EXPECT_EQ(level.totalLabel->text, c.afterFirstFrame);
    }
}

struct SteadySlide {
    double fps;
    float banked;
};

class DriftManagerSteadySlide : public ::testing::TestWithParam<SteadySlide> {};

TEST_P(DriftManagerSteadySlide, TwelveSecondsAtEightyBanksPointsTimesThree) {
    DriftLevel level(GetParam().fps);
    level.car->speed = 80;
    level.car->sliding = true;

    level.run(4.9);
    EXPECT_TRUE(level.menu->activeSelf());
    EXPECT_TRUE(level.driftLabelShown());
    EXPECT_EQ(level.factorLabel->text, "1");
    level.run(0.2);
    EXPECT_EQ(level.factorLabel->text, "2");
    level.run(4.8);
    EXPECT_EQ(level.factorLabel->text, "2");
    level.run(0.2);
    EXPECT_EQ(level.factorLabel->text, "3");
    level.run(1.9);  // 12 s of sliding in all

    level.car->sliding = false;
    level.run(0.9);  // closing: no points, nothing banked yet
    EXPECT_EQ(level.scorer->totalDriftScore, 0.0f);
    EXPECT_TRUE(level.scorer->isDrifting);
    const float open = level.scorer->driftScore;

    level.run(0.2);
    EXPECT_FALSE(level.scorer->isDrifting);
    EXPECT_NEAR(level.scorer->totalDriftScore, GetParam().banked, 0.05f);
    EXPECT_NEAR(level.scorer->totalDriftScore, open * 3, 0.01f);
    EXPECT_EQ(level.scorer->driftScore, 0.0f);
    EXPECT_TRUE(level.scorer->saved);
    EXPECT_EQ(level.scorer->driftFactor, 1.0f);
    EXPECT_FALSE(level.menu->activeSelf());
    EXPECT_FALSE(level.driftLabelShown());
    EXPECT_FALSE(level.scorer->isRoutineRunning("DriftFactor"));
    // 720 float additions of 0.8 fall just short of 576, so the whole-point label reads 1727.
    EXPECT_EQ(level.totalLabel->text, GetParam().fps == 60 ? "1727" : "864");
    EXPECT_EQ(DriftManager::earnedCoin, 0);  // a single drift never reaches the coins
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DriftManagerSteadySlide,
                         ::testing::Values(SteadySlide{60, 1728}, SteadySlide{30, 864}),
                         [](const ::testing::TestParamInfo<SteadySlide>& slide) {
                             return std::to_string(static_cast<int>(slide.param.fps)) + "fps";
                         });

TEST(DriftManagerDrifts, APauseShorterThanTheDriftTimeKeepsOneDrift) {
    DriftLevel level;
    level.slide(3.0, 80);
    level.run(0.5);
    EXPECT_TRUE(level.scorer->isDrifting);
    EXPECT_TRUE(level.menu->activeSelf());
    EXPECT_EQ(level.scorer->totalDriftScore, 0.0f);

    level.slide(3.0, 80);  // the multiplier kept counting through the pause and reached 2
    EXPECT_EQ(level.factorLabel->text, "2");
    level.run(1.5);
    // 6 s of points at 0.8 a frame, times 2; two drifts would have banked 288.
    EXPECT_NEAR(level.scorer->totalDriftScore, 576.0f, 0.05f);
}

TEST(DriftManagerDrifts, TheDriftLabelShowsTheWholePointsEveryFrameOfADrift) {
    DriftLevel level;
    level.slide(0.5, 150);  // 1.5 points a frame
    const auto shows = [&] {
        return level.driftLabel->text ==
               std::to_string(static_cast<int>(std::floor(level.scorer->driftScore)));
    };
    EXPECT_TRUE(shows()) << level.driftLabel->text;
    level.car->sliding = true;
    level.car->speed = 30;  // 0.3 a frame: most frames leave the whole points as they were
    for (int frame = 0; frame < 20; ++frame) {
        level.rt.frame(1.0 / 60);
        ASSERT_TRUE(shows()) << "frame " << frame << ": " << level.driftLabel->text;
    }
    level.driftLabel->text = "overwritten";
    level.rt.frame(1.0 / 60);
    EXPECT_TRUE(shows()) << level.driftLabel->text;
}

// One stop timer stands for the one-per-step routines of the design, and a car that is not
// drifting keeps none running.
TEST(DriftManagerDrifts, AStopTimerRunsOnlyWhileADriftIsClosing) {
    DriftLevel level;
    level.run(0.1);
    EXPECT_TRUE(level.scorer->isRoutineRunning("stopDriftNow")) << "hides the shown label";
    level.run(1.0);
    EXPECT_FALSE(level.driftLabelShown());
    EXPECT_FALSE(level.scorer->isRoutineRunning("stopDriftNow")) << "nothing left to close";

    level.slide(1.0, 80);
    EXPECT_FALSE(level.scorer->isRoutineRunning("stopDriftNow"));
    level.run(0.5);
    EXPECT_TRUE(level.scorer->isRoutineRunning("stopDriftNow"));
    EXPECT_TRUE(level.scorer->isDrifting);
    level.run(0.6);
    EXPECT_FALSE(level.scorer->isDrifting);
    level.run(1.0);
    EXPECT_FALSE(level.scorer->isRoutineRunning("stopDriftNow"));
}

TEST(DriftManagerDrifts, PausingHoldsTheMultiplierAndTheStopTimer) {
    DriftLevel level(60, [](DriftManager& s) { s.driftTime = 2; });
    level.slide(4.0, 80);
    level.run(0.5);  // closing, half a second into the stop timer
    level.rt.setTimeScale(0.0f);
    level.run(3.0);
    EXPECT_TRUE(level.scorer->isDrifting);
    EXPECT_EQ(level.factorLabel->text, "1");

    level.rt.setTimeScale(1.0f);
    level.run(0.7);
    EXPECT_TRUE(level.scorer->isDrifting);
    EXPECT_EQ(level.factorLabel->text, "2");
    level.run(1.0);
    EXPECT_FALSE(level.scorer->isDrifting);
    EXPECT_NEAR(level.scorer->totalDriftScore, 4 * 60 * 0.8f * 2, 0.05f);
}

TEST(DriftManagerDrifts, CoinsCountADriftFromTheFirstFrameOfTheNextOne) {
    DriftLevel level;
    level.slide(3.0, 100);  // 1 point a frame
    level.run(1.5);
    EXPECT_EQ(level.scorer->totalDriftScore, 180.0f);
    EXPECT_EQ(DriftManager::earnedCoin, 0);

    level.car->sliding = true;
    level.runUntilDrifting();
    EXPECT_EQ(DriftManager::earnedCoin, 6 * 180);
    level.run(2.0);
    level.car->sliding = false;
    level.run(0.5);
    const float second = level.scorer->driftScore;
    level.run(1.0);
    EXPECT_EQ(level.scorer->totalDriftScore, 180.0f + second);
    EXPECT_EQ(DriftManager::earnedCoin, 6 * 180);  // the last drift stays out of the coins
}

TEST(DriftManagerDrifts, ABankedFractionShowsWholePointsAndCoinsDropIt) {
    DriftLevel level;
    level.slide(0.5, 0);  // opens a drift that earns nothing by itself
    level.scorer->driftScore = 123.9f;
    level.run(1.5);
    EXPECT_EQ(level.scorer->totalDriftScore, 123.9f);
    EXPECT_EQ(level.totalLabel->text, "123");

    level.car->sliding = true;
    level.runUntilDrifting();
    EXPECT_EQ(DriftManager::earnedCoin, 738);
}

TEST(DriftManagerLevelEnd, ClearingIsDriftBanksTheOpenDriftButLeavesTheCoins) {
    DriftLevel level;
    level.slide(2.0, 100);
    level.run(1.5);
    level.car->sliding = true;
    level.run(1.0);
    ASSERT_EQ(DriftManager::earnedCoin, 6 * 120);
    const float open = level.scorer->driftScore;
    ASSERT_GT(open, 0.0f);

    level.scorer->isDrift = false;  // the level controller at level end
    level.rt.frame(1.0 / 60);
    EXPECT_EQ(level.scorer->totalDriftScore, 120.0f + open);
    EXPECT_EQ(level.scorer->driftScore, 0.0f);
    EXPECT_TRUE(level.scorer->saved);
    EXPECT_FALSE(level.driftLabelShown());
    EXPECT_EQ(level.totalLabel->text, "120");  // banked without touching any label
    EXPECT_TRUE(level.menu->activeSelf());     // the display group is left as it was
    EXPECT_TRUE(level.scorer->isRoutineRunning("DriftFactor"));

    level.run(2.0);  // the car still slides: nothing more is scored
    EXPECT_EQ(level.scorer->totalDriftScore, 120.0f + open);
    EXPECT_EQ(DriftManager::earnedCoin, 6 * 120);
}

// Flat ground: road from x = -5 to 5, grass beyond, top face at y = 0.
SceneObject& groundSlab(const char* name, const char* tag, float centreX) {
    SceneObject& slab = SceneObject::create(name);
    slab.setTag(tag);
    slab.transform().setPosition({centreX, -0.5f, 0});
    slab.addComponent<engine::BoxCollider>().setSize({10, 1, 10});
    return slab;
}

TEST(DriftManagerRoad, PointsAccrueOnlyWhileTheCarIsOverRoadGround) {
    engine::Vector3 carAt{0, 1.5f, 0};
    bool carPresent = true;
    engine::RigidBody* carBody = nullptr;
    DriftLevel level(60, [&](DriftManager& s) {
        s.roadDetection = true;
        s.showDebug = true;
        s.roadProbe = [&]() -> std::optional<DriftManager::RoadProbe> {
            if (!carPresent) return std::nullopt;
            return DriftManager::RoadProbe{carAt, carBody};
        };
    });
    EXPECT_FALSE(level.scorer->showDebug);
    SceneObject* road = nullptr;
    level.rt.assemble([&] {
        road = &groundSlab("Road", "Road", 0);
        groundSlab("Grass", "Untagged", 10);
        // The car's own body lies between its origin and the ground; the cast must look past it.
        SceneObject& chassis = SceneObject::create("Chassis");
        chassis.transform().setPosition({0, 0.8f, 0});
        carBody = &chassis.addComponent<engine::RigidBody>();
        carBody->setKinematic(true);
        chassis.addComponent<engine::BoxCollider>().setSize({2, 0.6f, 4});
    });

    level.run(0.15);
    EXPECT_TRUE(level.scorer->isOnRoad);
    EXPECT_EQ(level.scorer->hit.sceneObject(), road);
    level.slide(1.0, 100);
    EXPECT_GT(level.scorer->driftScore, 50.0f);

    carAt = {10, 1.5f, 0};  // the car slides off onto the grass
    level.car->sliding = true;
    level.run(0.15);
    EXPECT_FALSE(level.scorer->isOnRoad);
    const float offRoad = level.scorer->driftScore;
    level.run(0.5);
    EXPECT_EQ(level.scorer->driftScore, offRoad);

    carAt = {0, 1.5f, 0};
    carPresent = false;  // no player car: nothing counts as road
    level.run(0.15);
    EXPECT_FALSE(level.scorer->isOnRoad);
    EXPECT_EQ(level.scorer->driftScore, offRoad);
}

class DriftManagerOtherModes : public ::testing::TestWithParam<DriftMode> {};

TEST_P(DriftManagerOtherModes, ScoreNothing) {
    DriftLevel level(60, [](DriftManager& s) { s.driftMode = GetParam(); });
    EXPECT_FALSE(level.scorer->isDrift);
    level.slide(3.0, 100);
    level.run(1.5);
    level.slide(1.0, 100);
    EXPECT_EQ(level.scorer->driftScore, 0.0f);
    EXPECT_EQ(level.scorer->totalDriftScore, 0.0f);
    EXPECT_EQ(DriftManager::earnedCoin, 0);
    EXPECT_FALSE(level.menu->activeSelf());
    EXPECT_FALSE(level.driftLabelShown());
}

INSTANTIATE_TEST_SUITE_P(Modes, DriftManagerOtherModes,
                         ::testing::Values(DriftMode::Power, DriftMode::Delay,
                                           DriftMode::DelayPower));

}  // namespace
