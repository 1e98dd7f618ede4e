/*
 * Drives tagged bodies through trigger zones in a physics scene and checks what lap counting and
 * checkpoint removal make of the entries. A finish line scene supplies the trigger, its label and
 * an event log, and a gravity-free glider or the shipped car supplies the crossings. A crossing
 * goes from collider entry to the lap counter, then to the label and to one of two events, and the
 * tests read back all three. Several tests also require that no errors were logged, which works
 * because the engine log is cleared while the scene is set up.
 */
#include "game/level/LapsComplete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/TextLabel.h"
#include "game/level/CheckPointSystem.h"
#include "scenes/LevelCars.h"
#include "tests/game/level/Glider.h"
#include "tests/support/TempDirectory.h"

using engine::Runtime;
using engine::SceneObject;
using game::LapsComplete;
using Log = std::vector<std::string>;

namespace {

// A finish trigger at the origin with its lap label, logging "lap" and "done" as its events
// fire.
struct FinishLine {
    Runtime rt;
    LapsComplete* laps = nullptr;
    engine::TextLabel* label = nullptr;
    Log events;

    // The lap total is set during assembly, before the frame that starts the component, so the
    // first label already reads "0 / total". The event callbacks hold this object's address, so it
    // has to stay where it was built.
    explicit FinishLine(int totalLaps) {
        engine::Log::clear();
        rt.assemble([&] {
            label = &SceneObject::create("LapsText").addComponent<engine::TextLabel>();
            laps = &level_test::zone().addComponent<LapsComplete>();
            laps->TotalLaps = totalLaps;
            laps->LapsText = label;
            laps->OnOneLapComplete.addCall([this] { events.push_back("lap"); });
            laps->OnLapsCompletion.addCall([this] { events.push_back("done"); });
        });
        rt.frame(1.0 / 60.0);  // started: the label shows the count
    }
};

// The number of labels sets the number of passes: five labels mean the start and four passes. With
// a positive total the label stops one short of it, so three laps end at "2 / 3" while "done"
// fires again on a further pass.
struct LapCase {
    const char* name;
    int totalLaps;
    std::vector<std::string> labels;  // at start, then after each pass
    Log events;                       // after the last pass
};

class LapCounting : public ::testing::TestWithParam<LapCase> {};

TEST_P(LapCounting, CountsPassesOfAPlayerCarThroughTheFinish) {
    const LapCase& c = GetParam();
    FinishLine finish(c.totalLaps);
    level_test::Glider car;
    finish.rt.assemble([&] { car = level_test::glider("Player"); });

    std::vector<std::string> labels{finish.label->text};
    for (std::size_t pass = 1; pass < c.labels.size(); ++pass) {
        car.pass(finish.rt);
        labels.push_back(finish.label->text);
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(finish.events, c.events);
    // The counter keeps rising after completion: the three-lap case makes four passes and ends at
    // 4, although its label still reads "2 / 3".
    EXPECT_EQ(finish.laps->CurrentLap, static_cast<int>(c.labels.size()) - 1);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

// The case names become part of the test names, so GoogleTest needs them to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Laps, LapCounting,
    ::testing::Values(
        LapCase{"ThreeLapsCompleteOnTheThirdAndAgainOnTheFourth",
                3,
                {"0 / 3", "1 / 3", "2 / 3", "2 / 3", "2 / 3"},
                {"lap", "lap", "done", "done"}},
        LapCase{"OneLapCompletesAtOnce", 1, {"0 / 1", "0 / 1", "0 / 1"}, {"done", "done"}},
        LapCase{"ZeroLapsCompleteOnTheFirstPass", 0, {"0 / 0", "0 / 0"}, {"done"}},
        LapCase{"NegativeLapsCompleteOnTheFirstPass", -2, {"0 / -2", "0 / -2"}, {"done"}}),
    [](const ::testing::TestParamInfo<LapCase>& laps) { return laps.param.name; });

struct ColliderCase {
    const char* name;
    std::string rootTag;
    std::string childTag;  // a second shape on a child; empty for none
    int laps;
};

class LapColliders : public ::testing::TestWithParam<ColliderCase> {};

// Only colliders whose own object is tagged "Player" count, one pass each.
TEST_P(LapColliders, CountsEachEnteringPlayerCollider) {
    const ColliderCase& c = GetParam();
    FinishLine finish(3);
    level_test::Glider car;
    finish.rt.assemble([&] { car = level_test::glider(c.rootTag, c.childTag); });
    car.pass(finish.rt);
    EXPECT_EQ(finish.laps->CurrentLap, c.laps);
    EXPECT_EQ(finish.label->text, std::to_string(c.laps) + " / 3");
    // Builds a list of that many "lap" entries, empty for zero. The cases count at most two laps
    // of three, so "done" is not expected here.
    EXPECT_EQ(finish.events, Log(static_cast<std::size_t>(c.laps), "lap"));
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, LapColliders,
    ::testing::Values(ColliderCase{"AnotherCarChangesNothing", "AI", "", 0},
                      ColliderCase{"AShapeOnAnUntaggedChildIsNotCounted", "Player", "Untagged", 1},
                      ColliderCase{"TwoPlayerCollidersCountTwice", "Player", "Player", 2}),
    [](const ::testing::TestParamInfo<ColliderCase>& car) { return car.param.name; });

TEST(LapsComplete, TheShippedCarCountsOneLapPerCrossing) {
    test::TempDirectory dir;
    // The directory, the store and the finish line are declared in this order because locals are
    // destroyed in reverse: the runtime goes first, then the store, then the directory that holds
    // its file.
    engine::ProgressStore store(dir.path());
    engine::ProgressStore::setCurrent(&store);
    FinishLine finish(3);
    const scenes::LevelCars level = scenes::assembleLevelCars(1);
    const engine::Vector3 ahead = level.track.spawnRotation * engine::Vector3::forward();
    // The finish stands 15 m ahead of the spawn point and shares its rotation, so the 1 m side of
    // the box set below lies along the direction of travel.
    finish.laps->transform().setPositionAndRotation(level.track.spawnPosition + ahead * 15.0f,
                                                    level.track.spawnRotation);
    finish.laps->sceneObject().getComponent<engine::BoxCollider>()->setSize({12, 4, 1});
    finish.rt.runFrames(60);  // settled on its wheels
    level.cars[0].body->setVelocity(ahead * 12.0f);
    finish.rt.runFrames(180);
    // Projects the car's displacement onto the direction of travel. More than 20 m means it has
    // gone past the finish at 15 m, so a car that stopped short fails here and not as a wrong lap
    // count.
    ASSERT_GT(engine::Vector3::dot(
                  level.cars[0].root->transform().position() - level.track.spawnPosition, ahead),
              20.0f);
    EXPECT_EQ(finish.laps->CurrentLap, 1);
    EXPECT_EQ(finish.label->text, "1 / 3");
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

// Counts through a pointer to the test's own integer, so the result can still be read once the
// component is gone.
struct DestroyCounter : engine::Behaviour {
    int* destroyed;
    explicit DestroyCounter(int& counter) : destroyed(&counter) {}
    void onDestroy() override { ++*destroyed; }
};

TEST(CheckPointSystem, AnythingEnteringRemovesTheCheckpointOnce) {
    engine::Log::clear();
    Runtime rt;
    int destroyed = 0;
    Log entries;
    engine::Ref<SceneObject> checkpoint;
    level_test::Glider car;
    rt.assemble([&] {
        SceneObject& zone = level_test::zone();
        zone.addComponent<game::CheckPointSystem>();
        zone.addComponent<DestroyCounter>(destroyed);
        zone.addComponent<physics_test::ContactLog>(entries, "checkpoint");
        checkpoint = zone;
        // Both shapes are tagged "AI", so the checkpoint has to react without a "Player" tag.
        car = level_test::glider("AI", "AI");
    });
    // Fast, in long frames: both colliders enter within one frame, before the removal.
    car.pass(rt, 30, 0.1);
    // The bumper's centre rides 1 m ahead of the body's, so its entry is logged first. Seeing both
    // shows that removal does not cut off the second collider.
    EXPECT_EQ(entries, (Log{"checkpoint trigger Bumper", "checkpoint trigger Glider"}));
    EXPECT_FALSE(checkpoint);
    // The glider returns to its start and crosses the spot where the checkpoint stood; the destroy
    // count must stay at 1.
    car.pass(rt);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

}  // namespace
