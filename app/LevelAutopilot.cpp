/*
 * Drives a loaded level to its end by adding a temporary waypoint driver to the scene and running
 * the caller's frames. The constructor checks that the level's parts exist; drive waits out the
 * count-in, adds the driver, runs until a result panel opens, reads the outcome and removes the
 * driver. The level's objects are looked up again at each use, because a frame may load another
 * scene.
 */
#include "app/LevelAutopilot.h"

#include <algorithm>
#include <cctype>

#include "app/StepFailure.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/level/DriftManager.h"
#include "game/level/GameManager.h"
#include "game/level/LapsComplete.h"
#include "game/level/Timer.h"
#include "game/level/Tutorial.h"
#include "game/level/WaypointDriver.h"

namespace app {
namespace {

constexpr const char* finishLineName = "FinishLine";
constexpr const char* waypointsName = "AIPath";
constexpr const char* driverName = "Autopilot";

game::GameManager* levelController() {
    return game::GameManager::instance.tryGet();
}

game::LapsComplete* lapCounter(const engine::Runtime& runtime) {
    engine::SceneObject* finish = runtime.find(finishLineName);
    return finish ? finish->getComponent<game::LapsComplete>() : nullptr;
}

bool open(const engine::Ref<engine::SceneObject>& panel) {
    return panel && panel->activeInHierarchy();
}

}  // namespace

LevelAutopilot::LevelAutopilot(engine::Runtime& runtime, Frame frame)
    : runtime_(&runtime), frame_(std::move(frame)), startTime_(runtime.time()) {
    // At least three waypoints are required. Checking here gives a readable failure before any
    // frame is run.
    const engine::SceneObject* path = runtime.find(waypointsName);
    if (!levelController() || !lapCounter(runtime) || !path ||
        path->transform().children().size() < 3)
        throw StepFailure(1, "no level is loaded (scene \"" + runtime.activeSceneName() +
                                 "\" has no level controller, finish line or waypoints)");
}

LevelAutopilot::~LevelAutopilot() {
    // Also takes the driver out of the scene when a caller's frame throws out of drive.
    removeDriver();
}

bool LevelAutopilot::tutorialShown() const {
    const game::Tutorial* tutorial = game::Tutorial::instance.tryGet();
    return tutorial && open(tutorial->tutorial_button);
}

bool LevelAutopilot::ended() const {
    const game::GameManager* manager = levelController();
    // A missing controller counts as ended, so drive stops if a frame moves to a scene without a
    // level; the outcome then has ended set but not won.
    return !manager || open(manager->MissionWinPanel) || open(manager->LevelFailPanel);
}

bool LevelAutopilot::counting() const {
    const game::GameManager* manager = levelController();
    if (!manager || !manager->startCounting || !manager->startCounting->activeInHierarchy())
        return false;
    const auto* label = manager->startCounting->getComponent<engine::TextLabel>();
    // "3" is still counting, "GO" is not. The empty test is needed because all_of is true for an
    // empty text, and the unsigned char parameter because isdigit is undefined for negative
    // values.
    return label && !label->text.empty() &&
           std::all_of(label->text.begin(), label->text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

LevelOutcome LevelAutopilot::drive(std::int64_t maxFrames) {
    if (tutorialShown())
        throw StepFailure(1,
                          "the tutorial holds the game: its overlay takes every touch, so tap "
                          "\"tutorial_button\" before the autopilot drives");
    // Both loops share this counter, so the count-in uses up part of the limit: with 1000 frames
    // allowed and 180 spent waiting, 820 are left for driving.
    std::int64_t frames = 0;
    // A player waits for GO.
    for (; frames < maxFrames && counting() && !ended(); ++frames) frame_();
    if (!ended()) addDriver();
    for (; frames < maxFrames && !ended(); ++frames) frame_();
    LevelOutcome result = outcome();
    removeDriver();
    return result;
}

void LevelAutopilot::addDriver() {
    if (driver_) return;
    runtime_->assemble([&] {
        engine::SceneObject& object = engine::SceneObject::create(driverName);
        auto& driver = object.addComponent<game::WaypointDriver>();
        // The waypoints are the path's children in their scene order, which makes that order the
        // route.
        for (const engine::Transform* node : runtime_->find(waypointsName)->transform().children())
            driver.waypoints.emplace_back(node->sceneObject());
        driverObject_ = object;
        driver_ = driver;
    });
}

void LevelAutopilot::removeDriver() {
    // The count is copied out before the driver goes, so an outcome read later can still report
    // it.
    if (driver_) drifts_ = driver_->drifts;
    // Gone with its scene already when a frame loaded another one.
    if (driverObject_) runtime_->destroy(*driverObject_);
    // With both references cleared, a second call, such as the destructor's after drive, finds
    // nothing to destroy.
    driverObject_ = nullptr;
    driver_ = nullptr;
}

LevelOutcome LevelAutopilot::outcome() const {
    LevelOutcome result;
    const game::GameManager* manager = levelController();
    result.ended = ended();
    result.won = manager && open(manager->MissionWinPanel);
    if (const game::LapsComplete* laps = lapCounter(*runtime_)) {
        // The counter is capped at the total: a CurrentLap of 4 in a 3-lap level is reported as 3.
        result.laps = std::min(laps->CurrentLap, laps->TotalLaps);
        result.totalLaps = laps->TotalLaps;
    }
    if (const auto* timer = runtime_->findObjectOfType<game::Timer>())
        result.levelTime = timer->LevelTime;
    // Measured from construction, so the count-in and any frames run before drive are included.
    result.seconds = runtime_->time() - startTime_;
    result.drifts = driver_ ? driver_->drifts : drifts_;
    if (const game::DriftManager* scorer = game::DriftManager::instance.tryGet())
        result.points = scorer->totalDriftScore;
    // A static member, so it is read even when the scene has no DriftManager instance.
    result.coins = game::DriftManager::earnedCoin;
    return result;
}

}  // namespace app
