#include "app/BalanceRunner.h"

#include <stdexcept>

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/store/ProgressStore.h"
#include "game/level/LapsComplete.h"
#include "game/level/WaypointDriver.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "scenes/BuildScenes.h"
#include "scenes/LevelScene.h"
#include "scenes/TrackDescription.h"

namespace app {
namespace {

namespace keys = game::keys;

constexpr const char* winPanel = "MissionWinPanel";
constexpr const char* failPanel = "LevelFailPanel";
constexpr const char* tutorialOverlay = "tutorial_button";
constexpr const char* adOverlay = "AdOverlay";
constexpr const char* adClose = "AdCloseButton";
constexpr int tapFinger = 0;           // the driver keeps to fingers 20 … 24
constexpr double overtime = 10;        // s past LevelTime before a level that never ends is left
constexpr double adWait = 2;           // s for the level end's video to come up
constexpr int menuFrames = 2;          // the start scene's first frames: the ad controller starts
constexpr int framesBeforeDriver = 2;  // the chosen car has registered as the player car

}  // namespace

BalanceRunner::BalanceRunner(engine::Runtime& runtime, engine::ProgressStore& store,
                             double framesPerSecond)
    : runtime_(runtime), store_(store), finger_(runtime), delta_(1.0 / framesPerSecond) {}

void BalanceRunner::boot() {
    scenes::registerScenes(runtime_);
    runtime_.loadSceneNow(scenes::startSceneIndex);
    for (int i = 0; i < menuFrames; ++i) frame();
}

void BalanceRunner::frame() {
    runtime_.frame(delta_);
}

engine::SceneObject& BalanceRunner::required(const std::string& name) const {
    engine::SceneObject* o = runtime_.find(name);
    if (!o) throw std::runtime_error("the level has no active object \"" + name + "\"");
    return *o;
}

bool BalanceRunner::open(const std::string& name) const {
    return runtime_.find(name) != nullptr;  // lookups see active objects only
}

void BalanceRunner::tapIfOpen(const std::string& name) {
    if (!finger_.findCentre(name)) return;
    finger_.press(name, tapFinger);
    frame();
    finger_.release(tapFinger);
    frame();
}

BalanceRunResult BalanceRunner::drive(int car, int level) {
    const scenes::TrackDescription track =
        scenes::TrackDescription::load(engine::contentPath(scenes::levelTrackFile(level)));
    // What the garage's choice and level selection's start write.
    store_.setInt(keys::CurrentCar, car);
    store_.setInt(keys::Propertiespanel, car);
    store_.setInt(keys::CurrentLevel, level - 1);
    game::selectedLevel = level;
    const float balanceBefore = store_.getFloat(keys::TotalScore, keys::DefaultBalance);

    runtime_.loadSceneNow(level);
    const double openedAt = runtime_.time();
    frame();
    tapIfOpen(tutorialOverlay);
    for (int i = 0; i < framesBeforeDriver; ++i) frame();
    game::WaypointDriver* driver = nullptr;
    runtime_.assemble([&] {
        driver = &engine::SceneObject::create("BalanceDriver").addComponent<game::WaypointDriver>();
        for (const engine::Transform* node : required("AIPath").transform().children())
            driver->waypoints.emplace_back(node->sceneObject());
    });

    const double giveUpAt = openedAt + track.LevelTime + overtime;
    while (!open(winPanel) && !open(failPanel) && runtime_.time() < giveUpAt) frame();

    BalanceRunResult result;
    result.car = car;
    result.level = level;
    result.seconds = runtime_.time() - openedAt;
    result.won = open(winPanel);
    result.ended = result.won || open(failPanel);
    result.coins = store_.getFloat(keys::TotalScore, keys::DefaultBalance) - balanceBefore;
    if (const auto* laps = required("FinishLine").getComponent<game::LapsComplete>())
        result.laps = laps->CurrentLap;
    result.drifts = driver->drifts;

    // The level end asks for a video; close it so it does not cover the next run's controls.
    for (double waited = 0; waited < adWait && !open(adOverlay); waited += delta_) frame();
    tapIfOpen(adClose);
    return result;
}

}  // namespace app
