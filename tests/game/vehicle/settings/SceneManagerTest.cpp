/*
 * Tests the scene-wide vehicle registry against real cars in a CarWorld: how its one instance is
 * found or created, how cars enter and leave its list, how the player is set and cleared, and how
 * a key slows time. The tests with cars fetch the registry first, then add cars and run frames,
 * because a car announces itself only once a frame has run. Tests that choose the player
 * themselves, or want none, switch registerFirstVehicleAsPlayer off before that frame.
 */
#include "game/vehicle/settings/Vexa_SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "tests/game/vehicle/CarFixture.h"

using engine::Ref;
using engine::SceneObject;
using game::Vexa_CarControllerV3;
using game::Vexa_Recorder;
using game::Vexa_SceneManager;
using vehicle_test::CarWorld;

namespace {

// Counts instead of searching, so a car listed twice fails the check just as a missing one does.
bool listed(const Vexa_SceneManager& registry, Vexa_CarControllerV3* car) {
    return std::count(registry.allVehicles.begin(), registry.allVehicles.end(),
                      Ref<Vexa_CarControllerV3>(car)) == 1;
}

TEST(VexaSceneManager, InstanceCreatesOneRegistryWithItsRecorder) {
    CarWorld world;
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    EXPECT_EQ(Vexa_SceneManager::Instance(), registry);
    world.runFrames(2);
    EXPECT_EQ(Vexa_SceneManager::Instance(), registry);

    // Each comparison adds 0 or 1. Looking the object up by name could not tell one registry
    // object from two.
    std::size_t named = 0;
    for (const auto& object : world.rt.objects()) named += object->name() == "_VexaSceneManager";
    EXPECT_EQ(named, 1u);
    EXPECT_EQ(&registry->sceneObject(), world.rt.find("_VexaSceneManager"));
    // Stops the test if there is no recorder, since the next line dereferences it.
    ASSERT_TRUE(registry->recorder);
    EXPECT_EQ(&registry->recorder->sceneObject(), &registry->sceneObject());
    EXPECT_EQ(registry->sceneObject().getComponents<Vexa_Recorder>().size(), 1u);
}

TEST(VexaSceneManager, InstanceFindsTheSceneRegistryAndKeepsItsRecorder) {
    CarWorld world;
    Vexa_SceneManager* placed = nullptr;
    Vexa_Recorder* recorder = nullptr;
    // The object does not carry the default name, so it has to be found by its component, and the
    // recorder already on it must be taken over.
    world.rt.assemble([&] {
        SceneObject& object = SceneObject::create("Vehicle Registry");
        recorder = &object.addComponent<Vexa_Recorder>();
        placed = &object.addComponent<Vexa_SceneManager>();
    });
    EXPECT_EQ(Vexa_SceneManager::Instance(), placed);
    EXPECT_EQ(placed->recorder.tryGet(), recorder);
    // No object under the default name: finding the placed registry did not create a second one
    // beside it.
    EXPECT_EQ(world.rt.find("_VexaSceneManager"), nullptr);
}

TEST(VexaSceneManager, CarsAnnounceThemselvesAtTheEndOfTheirFirstFrame) {
    CarWorld world;
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    Vexa_CarControllerV3* first = world.addCar({}, {-5, CarWorld::restHeight, 0}).car;
    Vexa_CarControllerV3* second = world.addCar({}, {5, CarWorld::restHeight, 0}).car;
    EXPECT_TRUE(registry->allVehicles.empty());
    world.runFrames(1);

    // Both cars announce themselves in the same frame and the later announcement replaces the
    // player, so the car added last holds it.
    EXPECT_EQ(registry->activePlayerVehicle.tryGet(), second);
    EXPECT_TRUE(listed(*registry, first));
    EXPECT_TRUE(listed(*registry, second));
    EXPECT_EQ(Vexa_CarControllerV3::instance.tryGet(), second);

    // Re-enabled, the first car announces itself again: it becomes the player, listed once.
    first->sceneObject().setActive(false);
    // One frame runs in each state: the car spends a frame disabled, then gets an end of frame in
    // which to announce itself again.
    world.runFrames(1);
    first->sceneObject().setActive(true);
    world.runFrames(1);
    EXPECT_EQ(registry->activePlayerVehicle.tryGet(), first);
    EXPECT_EQ(registry->allVehicles.size(), 2u);
    // Creation, not enabling, publishes the car.
    EXPECT_EQ(Vexa_CarControllerV3::instance.tryGet(), second);

    // A destroyed car leaves the list; the player reference is not cleared by that.
    world.rt.destroy(first->sceneObject());
    world.runFrames(1);
    EXPECT_EQ(registry->allVehicles.size(), 1u);
    EXPECT_TRUE(listed(*registry, second));
    // The handle tests false once its car is gone, while the pointer stored in it stays non-null.
    // Readers have to test the handle and not the raw pointer.
    EXPECT_FALSE(registry->activePlayerVehicle);
    EXPECT_NE(registry->activePlayerVehicle.rawPointer(), nullptr);
}

TEST(VexaSceneManager, ACarUnderOutsideControlDoesNotAnnounceItself) {
    CarWorld world;
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    // With this off, an announcement only adds to the list. That is why the player is still empty
    // at the end although one car was listed.
    registry->registerFirstVehicleAsPlayer = false;
    // The flag is set while the car is being built, so it already holds when the first frame ends.
    world.addCar([](Vexa_CarControllerV3& car) { car.externalController = true; });
    Vexa_CarControllerV3* listedCar = world.addCar({}, {5, CarWorld::restHeight, 0}).car;
    world.runFrames(2);
    ASSERT_EQ(registry->allVehicles.size(), 1u);
    EXPECT_EQ(registry->allVehicles[0].tryGet(), listedCar);
    EXPECT_FALSE(registry->activePlayerVehicle);
}

// One call form of RegisterPlayer and its outcome. Values for arguments that the form does not
// take are not read: VehicleOnly passes neither flag, so its two false entries have no effect.
struct RegisterCase {
    const char* name;
    int arguments;  // 1, 2 or 3
    bool isControllable;
    bool engineState;
    bool expectControl;
    bool expectEngineAfterStart;  // after the engine-start routine has had its second
};

class VexaSceneManagerRegister : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(VexaSceneManagerRegister, SetsThePlayerAndWhatTheFormAsks) {
    const RegisterCase& c = GetParam();
    CarWorld world;
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    // The car begins without control and cannot become the player by announcing itself, so what is
    // seen below comes from the RegisterPlayer call.
    registry->registerFirstVehicleAsPlayer = false;
    Vexa_CarControllerV3& car =
        *world.addCar([](Vexa_CarControllerV3& authored) { authored.canControl = false; }).car;
    world.runFrames(1);
    ASSERT_TRUE(car.engineRunning);  // the settings start engines at creation

    // One of these runs per case. Controllable gives control and leaves the running engine alone,
    // while EngineOff passes false as the third argument and stops it.
    if (c.arguments == 1) registry->RegisterPlayer(car);
    if (c.arguments == 2) registry->RegisterPlayer(car, c.isControllable);
    if (c.arguments == 3) registry->RegisterPlayer(car, c.isControllable, c.engineState);
    EXPECT_EQ(registry->activePlayerVehicle.tryGet(), &car);
    EXPECT_EQ(car.canControl, c.expectControl);
    // Control is checked right after the call, but the engine only after 1.1 s, because its start
    // routine takes a second.
    world.runSeconds(1.1);
    EXPECT_EQ(car.engineRunning, c.expectEngineAfterStart);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, VexaSceneManagerRegister,
    ::testing::Values(RegisterCase{"VehicleOnly", 1, false, false, false, true},
                      RegisterCase{"Controllable", 2, true, false, true, true},
                      RegisterCase{"NotControllable", 2, false, false, false, true},
                      RegisterCase{"EngineOff", 3, true, false, true, false},
                      RegisterCase{"EngineRestarted", 3, true, true, true, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(VexaSceneManager, DeRegisterPlayerTakesControlAwayOnlyFromThePlayer) {
    CarWorld world;
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    Vexa_CarControllerV3& car = *world.addCar().car;
    world.runFrames(1);
    ASSERT_EQ(registry->activePlayerVehicle.tryGet(), &car);

    registry->DeRegisterPlayer();
    EXPECT_FALSE(registry->activePlayerVehicle);
    EXPECT_FALSE(car.canControl);

    // Control is given back by hand so that the second call has something to take away: if the
    // registry still remembered the old car, this flag would drop to false.
    car.canControl = true;
    registry->DeRegisterPlayer();  // nobody is the player now: nothing happens to any car
    EXPECT_TRUE(car.canControl);
    EXPECT_FALSE(registry->activePlayerVehicle);
}

TEST(VexaSceneManager, SlowMotionKeyHoldsAFifthAndRestoresTheTimeScaleFoundAtCreation) {
    CarWorld world;
    engine::InputState& input = world.rt.service<engine::InputState>();
    // Created while the time scale is still 1, because the value found at this moment is the one
    // restored later.
    Vexa_SceneManager::Instance();
    world.runFrames(1);
    engine::Time::setTimeScale(0.5f);  // another part changes it meanwhile

    input.pressKey('g');
    world.runFrames(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    input.releaseKey('g');
    world.runFrames(1);
    // Back to 1 and not to the 0.5 set in between: the scale is not sampled when the key goes
    // down.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
