/*
 * Builds level scenes and checks that the stored car index activates exactly one car and that the
 * stored wheel index is fitted to that car's wheels. Values go into the store first, then build
 * assembles the level and runs its first frames, and the wheel tests go on to call WheelChange.
 * They read the result from a wheel's pivot, where fitted designs pile up as children and only the
 * newest is shown.
 */
#include "game/level/ChoosePlayerCar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/store/ProgressStore.h"
#include "game/level/WheelsChange.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/LevelCars.h"
#include "tests/support/TempDirectory.h"

using engine::ProgressStore;
using game::ChoosePlayerCar;
using game::Vexa_CarControllerV3;
using game::Vexa_ChangableWheels;
namespace keys = game::keys;

namespace {

// A level scene with the shipped settings, ground table and wheel catalogue, and a real store.
class LevelScene : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<ProgressStore>(dir.path());
        ProgressStore::setCurrent(store.get());
        engine::Log::clear();
    }
    scenes::LevelCars build(int cars) {
        scenes::LevelCars level = scenes::assembleLevelCars(cars);
        rt.runFrames(2);  // the chosen car has started and announced itself
        return level;
    }
    // chosen has to be below the car count; with a larger index, a level without an active car
    // would pass.
    bool onlyActive(const scenes::LevelCars& level, std::size_t chosen) const {
        for (std::size_t i = 0; i < level.cars.size(); ++i)
            if (level.cars[i].root->activeSelf() != (i == chosen)) return false;
        return true;
    }

    test::TempDirectory dir;
    std::unique_ptr<ProgressStore> store;
    engine::Runtime rt;
};

struct SpawnCase {
    const char* name;
    std::optional<int> stored;
    std::size_t active;
    bool warns;
};

class ChoosePlayerCarSpawn : public LevelScene, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(ChoosePlayerCarSpawn, ActivatesOnlyTheStoredCar) {
    const SpawnCase& c = GetParam();
    if (c.stored) store->setInt(keys::CurrentCar, *c.stored);
    const scenes::LevelCars level = build(4);

    EXPECT_TRUE(onlyActive(level, c.active));
    EXPECT_EQ(ChoosePlayerCar::Instance.tryGet(), level.chooser);
    // The static keeps the number as stored, not the wrapped one: a stored 5 stays 5 while car 1
    // is the active one.
    EXPECT_EQ(ChoosePlayerCar::CurrentCar, c.stored.value_or(0));
    // Car 0 was created active but switched off before its first frame ended: only the chosen
    // car announced itself.
    game::Vexa_CarControllerV3* chosen = level.cars[c.active].controller;
    EXPECT_EQ(level.registry->activePlayerVehicle.tryGet(), chosen);
    EXPECT_EQ(level.registry->allVehicles.size(), 1u);
    EXPECT_EQ(Vexa_CarControllerV3::instance.tryGet(), chosen);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "\"CurrentCar\""), c.warns ? 1u : 0u);
}

// With four cars, 5 wraps to 5 - 4 = 1, -1 to 4 - 1 = 3 and -6 to 8 - 6 = 2. A plain % is not
// enough for negative values, as -6 % 4 is -2 in C++. An index that had to be wrapped also brings
// a warning.
INSTANTIATE_TEST_SUITE_P(Stored, ChoosePlayerCarSpawn,
                         ::testing::Values(SpawnCase{"Nothing", std::nullopt, 0, false},
                                           SpawnCase{"CarTwo", 2, 2, false},
                                           SpawnCase{"CountPlusOneWraps", 5, 1, true},
                                           SpawnCase{"MinusOneWrapsToTheLast", -1, 3, true},
                                           SpawnCase{"MinusSixWrapsToTwo", -6, 2, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The names of the designs under the first wheel's pivot after the authored model, and whether
// the last one is the one shown.
std::vector<std::string> fittedDesigns(game::Vexa_WheelCollider& wheel) {
    std::vector<std::string> names;
    engine::Transform& pivot = wheel.wheelModel->transform();
    for (std::size_t i = 1; i < pivot.childCount(); ++i) {
        const engine::SceneObject& fitted = pivot.child(i).sceneObject();
        names.push_back(fitted.name());
        // Earlier designs stay under the pivot, switched off, so only the last index may be
        // active. With three children, that is i = 2.
        EXPECT_EQ(fitted.activeSelf(), i + 1 == pivot.childCount()) << fitted.name();
    }
    return names;
}

struct WheelCase {
    const char* name;
    std::optional<int> stored;
    std::size_t catalogueSize;
    std::vector<std::string> fitted;
    bool warns;
};

class ChoosePlayerCarWheel : public LevelScene, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(ChoosePlayerCarWheel, FitsTheFirstDesignThenTheStoredOne) {
    const WheelCase& c = GetParam();
    store->setInt(keys::CurrentCar, 2);
    if (c.stored) store->setInt(keys::Wheel, *c.stored);
    // Cut before the level is built, so that fitting sees the small catalogue: with 2 entries only
    // indexes 0 and 1 remain, and a stored 3 has no design.
    Vexa_ChangableWheels::Instance()->wheels.resize(c.catalogueSize);
    const scenes::LevelCars level = build(3);

    level.chooser->WheelChange();
    for (const auto& wheel : level.cars[2].controller->allWheelColliders) {
        SCOPED_TRACE(wheel->name());
        EXPECT_EQ(fittedDesigns(*wheel), c.fitted);
    }
    // One warning for the whole car, not one per wheel, although the loop above covers all its
    // wheel colliders.
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "not in the wheel catalogue"),
              c.warns ? 1u : 0u);
    // The other cars keep their authored wheels.
    EXPECT_EQ(level.cars[0].controller->FrontLeftWheelTransform->transform().childCount(), 0u);
}

// With nothing stored the first design is fitted twice, once as the starting design and once as
// the default choice. 7 and -1 are passed over without a warning, while 3 is an accepted choice
// and warns when the catalogue is too short to hold it.
INSTANTIATE_TEST_SUITE_P(
    Stored, ChoosePlayerCarWheel,
    ::testing::Values(WheelCase{"Nothing", std::nullopt, 5, {"Street Five", "Street Five"}, false},
                      WheelCase{"Three", 3, 5, {"Street Five", "Bronze Six"}, false},
                      WheelCase{"SevenLeavesTheFirst", 7, 5, {"Street Five"}, false},
                      WheelCase{"NegativeLeavesTheFirst", -1, 5, {"Street Five"}, false},
                      WheelCase{"ThreeNotInASmallCatalogue", 3, 2, {"Street Five"}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LevelScene, AWheelButtonChoiceIsFittedAfterTheDesignFittedLast) {
    store->setInt(keys::Wheel, 3);
    const scenes::LevelCars level = build(1);
    level.chooser->WheelChange();

    game::WheelsChange& buttons =
        engine::SceneObject::create("Wheel Buttons").addComponent<game::WheelsChange>();
    buttons.changewheel(1);
    EXPECT_EQ(store->getInt(keys::Wheel), 1);
    level.chooser->WheelChange();

    game::Vexa_WheelCollider& rearRight = *level.cars[0].controller->RearRightWheelCollider;
    // The second choice adds two more entries: the design fitted last, Bronze Six, and then the
    // new one, Split Ten. Nothing is removed, so the list grows to four.
    EXPECT_EQ(fittedDesigns(rearRight),
              (std::vector<std::string>{"Street Five", "Bronze Six", "Bronze Six", "Split Ten"}));
    // Child 4 is the fourth fitted design, since the authored model takes index 0. The negative x
    // scale mirrors it for the right side of the car.
    EXPECT_LT(rearRight.wheelModel->transform().child(4).localScale().x, 0);
}

}  // namespace
