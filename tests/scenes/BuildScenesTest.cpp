/*
 * Checks the list of scenes that the game loads by index and by name, using a bare Runtime for
 * each test. registerScenes fills the list, a load is requested, and the following frame carries
 * it out, so the tests run a frame before looking for objects. They cover which scene sits at
 * which index, what outlives a change of scene, and that a reloaded scene is built anew.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "game/ads/AdsController.h"
#include "game/progress/ExitDemo.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/BuildScenes.h"

namespace {

TEST(BuildScenes, TheIndicesTheGameAddressesHoldTheirNamedScenes) {
    engine::Runtime rt;
    scenes::registerScenes(rt);
    const engine::SceneList& list = rt.scenes();
    ASSERT_EQ(list.count(), 11);
    EXPECT_EQ(list.name(scenes::startSceneIndex), "Start");
    // Level n must sit at index n, because levels are loaded by passing their number as the scene
    // index.
    for (int level = 1; level <= scenes::levelCount; ++level)
        EXPECT_EQ(list.name(level), "Level" + std::to_string(level));
    EXPECT_EQ(list.name(scenes::driftPadSceneIndex), "DriftPad");
    EXPECT_EQ(list.name(scenes::adsTestSceneIndex), "AdsTest");
    EXPECT_EQ(list.name(scenes::qualityProbeSceneIndex), "QualityProbe");
}

TEST(BuildScenes, ThePlayCommandOpensTheMenuWhoseAdControllerStaysForTheRun) {
    engine::Runtime rt;
    scenes::registerScenes(rt);
    scenes::loadPlayScene(rt);
    rt.frame(1.0 / 60);
    EXPECT_EQ(rt.activeSceneIndex(), scenes::startSceneIndex);
    EXPECT_NE(rt.find("MainMenu_"), nullptr);
    const auto* controller = rt.findObjectOfType<game::AdsController>();
    ASSERT_NE(controller, nullptr);
    // Being persistent is what keeps this pointer valid for the comparison after the next scene
    // has loaded.
    EXPECT_TRUE(controller->sceneObject().persistent());

    rt.loadScene(scenes::driftPadSceneIndex);  // still reachable, never from the menu
    rt.frame(1.0 / 60);
    EXPECT_EQ(rt.findObjectOfType<game::AdsController>(), controller);
    EXPECT_EQ(rt.find("InitializeAds"), nullptr);  // the start scene's own objects are gone
    EXPECT_NE(rt.findObjectOfType<game::ExitDemo>(), nullptr);
}

TEST(BuildScenes, TheDriftPadLoadsThroughTheListAndReloadsByName) {
    engine::Runtime rt;
    scenes::registerScenes(rt);
    rt.loadScene(scenes::startSceneIndex);
    rt.frame(1.0 / 60);
    // The menu has no car, so the one found later must come from the drift pad.
    EXPECT_EQ(rt.findObjectOfType<game::Vexa_CarControllerV3>(), nullptr);

    rt.loadScene("DriftPad");
    rt.frame(1.0 / 60);
    EXPECT_EQ(rt.activeSceneIndex(), scenes::driftPadSceneIndex);
    ASSERT_EQ(rt.findObjectsOfType<game::Vexa_CarControllerV3>().size(), 1u);

    // Exactly one car afterwards means that the old one went away with its scene; two would mean
    // that the reload had added to it.
    rt.loadScene(rt.activeSceneName());  // a restart builds it again from scratch
    rt.frame(1.0 / 60);
    EXPECT_EQ(rt.findObjectsOfType<game::Vexa_CarControllerV3>().size(), 1u);
}

// The car comes to life with the scene, after the wheel design was chosen: its wheels are
// still fitted, on its first frame.
TEST(BuildScenes, TheDriftPadCarLoadedThroughTheListHasItsWheelsFitted) {
    engine::Runtime rt;
    scenes::registerScenes(rt);
    // Unlike loadScene, this loads at once, so the frames that follow are already the car's own.
    rt.loadSceneNow(scenes::driftPadSceneIndex);
    rt.runFrames(2, 60);
    const auto* car = rt.findObjectOfType<game::Vexa_CarControllerV3>();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->allWheelColliders.size(), 4u);
    for (const auto& wheel : car->allWheelColliders) {
        // Checked fatally, because the next line dereferences the model.
        ASSERT_TRUE(wheel->wheelModel);
        EXPECT_FALSE(wheel->wheelModel->getComponentsInChildren<engine::MeshRenderer>().empty())
            << wheel->name() << " has no wheel to draw";
    }
}

}  // namespace
