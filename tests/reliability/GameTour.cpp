/*
 * Plays the game from outside through its widgets and scene objects, stepping the runtime frame by
 * frame. The constructor puts the store, services and scenes in place, and boot must then reach
 * the menu before a level or video is asked for. Each trip starts and ends at the main menu, so
 * trips can follow one another in one runtime. Waiting goes through runUntil, which turns a
 * missing scene, panel or result into an exception, while runSeconds passes a fixed stretch of
 * game time.
 */
#include "tests/reliability/GameTour.h"

#include <cmath>
#include <stdexcept>

#include "engine/content/ContentPaths.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/Services.h"
#include "game/level/AIVehicle.h"
#include "game/level/DriftManager.h"
#include "game/level/WaypointDriver.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/BuildScenes.h"

namespace reliability {

namespace {

constexpr double loadSeconds = 5;     // s: the longest a scene may take to be ready
constexpr double levelSeconds = 600;  // s: past every level's clock
constexpr double afterResult = 2;     // s watched after the result, the replay playing
constexpr double videoSeconds = 20;   // s: past the rewarded video's length and loading
// s a scene runs before it is counted: past the player car's first physics steps, and past
// the renderer's keeping of text lines the scene before drew (120 frames).
constexpr double settleSeconds = 2.5;
constexpr double adSeconds = 30;
constexpr double menuSeconds =
    5;  // s spent in the menu before asking for a video       // s: past any ad's length

// Null until the scene's manager exists and has an active vehicle, so playLevel can use it as a
// sign that the level is ready.
game::Vexa_CarControllerV3* playerCar() {
    game::Vexa_SceneManager* manager = game::Vexa_SceneManager::Instance();
    return manager ? manager->activePlayerVehicle.tryGet() : nullptr;
}

}  // namespace

// Works on a store of its own that is gone on return, so call it before constructing a tour on the
// same directory.
void GameTour::prepareStore(const std::filesystem::path& dataDirectory, float coins) {
    namespace keys = game::keys;
    engine::ProgressStore store(dataDirectory);
    store.atomically([&] {
        store.setString(keys::Tutorial, keys::TutorialMarker);
        store.setString(keys::StartCount, keys::StartCountMarker);
        store.setFloat(keys::TotalScore, coins);
    });
    store.save();
}

engine::ServiceSettings GameTour::shippedServices() {
    return engine::loadServiceSettings(engine::contentPath(engine::serviceSettingsFile));
}

GameTour::GameTour(const std::filesystem::path& dataDirectory, std::uint64_t seed,
                   const engine::ServiceSettings& services, engine::Window* window)
    : dataDirectory_(dataDirectory),
      store_(std::make_unique<engine::ProgressStore>(dataDirectory)),
      runtime_(std::make_unique<engine::Runtime>()),
      ui_(std::make_unique<engine::UiTestInput>(*runtime_, fps)) {
    // The store becomes current before services and scenes are set up, so whatever looks up the
    // current store from here on finds this one.
    engine::ProgressStore::setCurrent(store_.get());
    engine::Services::install(*runtime_, services, seed, dataDirectory);
    if (window) runtime_->service<engine::GlRenderer>(*window);
    scenes::registerScenes(*runtime_);
}

GameTour::~GameTour() {
    // The order matters: the input helper refers to the runtime, so it goes first. The runtime
    // goes while the store is still current, and the save comes after it so that it includes
    // anything written during shutdown. The current pointer is cleared before the member store is
    // destroyed.
    ui_.reset();
    runtime_.reset();
    store_->save();
    engine::ProgressStore::setCurrent(nullptr);
}

void GameTour::boot() {
    runtime_->loadSceneNow(scenes::startSceneIndex);
    runSeconds(settleSeconds);
    if (onSceneReady) onSceneReady(scenes::startSceneIndex);
}

LevelPlay GameTour::playLevel(int level) {
    LevelPlay play;
    play.level = level;
    selectLevel(level);
    // Taken once the level has been chosen, so the reported seconds include loading and the
    // settling time as well as the driving.
    const double loadedAt = runtime_->time();
    runUntil([&] { return runtime_->activeSceneIndex() == level && playerCar(); }, loadSeconds,
             "level " + std::to_string(level) + " with its player car");
    runSeconds(settleSeconds);
    if (onSceneReady) onSceneReady(level);
    addDriver();
    runUntil([&] { return open("MissionWinPanel") || open("LevelFailPanel"); }, levelSeconds,
             "the result of level " + std::to_string(level));
    // The result and the coins are read before backToMenu, because the panel belongs to the
    // level's scene and earnedCoin is a static that does not belong to this play.
    play.won = open("MissionWinPanel");
    play.seconds = runtime_->time() - loadedAt;
    play.coins = game::DriftManager::earnedCoin;
    // Fingers off the driving controls before the panel's buttons, as a player's are.
    driver_->setEnabled(false);
    runSeconds(afterResult);
    backToMenu();
    return play;
}

void GameTour::watchRewardedVideo() {
    runSeconds(menuSeconds);  // the video service initialises and loads a video meanwhile
    tap("FreeCoinButton");
    tap("ShowRewardedVideoButton");
    runSeconds(videoSeconds);
    // The box may already have closed, and tapping a button that isn't there would throw.
    if (open("FreeCoinBox")) tap("NOButton");
}

void GameTour::runSeconds(double seconds) {
    // Rounds to the nearest frame, so a product just under a whole number loses none: 2.5 s at 60
    // fps is 150 frames.
    ui_->runFrames(static_cast<int>(std::lround(seconds * fps)));
}

bool GameTour::open(const std::string& name) const {
    return runtime_->find(name) != nullptr;
}

void GameTour::tap(const std::string& widget) {
    // A full-screen ad takes every touch: a player waits for it to end.
    runUntil([&] { return !open("AdOverlay"); }, adSeconds, "end of the ad");
    if (!open(widget)) {
        throw std::runtime_error("no active \"" + widget + "\" to tap in scene \"" +
                                 runtime_->activeSceneName() + "\"");
    }
    ui_->tap(widget);
}

void GameTour::runUntil(const std::function<bool()>& done, double seconds,
                        const std::string& what) {
    // The limit is in game time, not wall time. The condition is tested before the deadline, so
    // one that already holds costs no frame, and one that comes true on the last frame still
    // counts.
    const double until = runtime_->time() + seconds;
    while (!done()) {
        if (runtime_->time() > until) {
            throw std::runtime_error("no " + what + " within " +
                                     std::to_string(static_cast<int>(seconds)) + " s");
        }
        // A failed load is reported with its own reason at once instead of waiting for the
        // timeout.
        if (runtime_->sceneLoadFailure()) throw std::runtime_error(*runtime_->sceneLoadFailure());
        ui_->runFrames(1);
    }
}

void GameTour::selectLevel(int level) {
    tap("PlayGButton");
    // Panels are numbered from zero: level 3 is on LevelsPanel2. Browsing stops after levelCount
    // taps, so a panel that never appears ends in the exception below rather than an endless loop.
    const std::string panel = "LevelsPanel" + std::to_string(level - 1);
    for (int step = 0; step < scenes::levelCount && !open(panel); ++step) tap("NextLevelButton");
    if (!open(panel)) throw std::runtime_error("level selection never showed " + panel);
    // The purchase button shows whether the level is still locked; the purchase has to come before
    // selectButton.
    if (open("LevelPurchaseButton")) tap("LevelPurchaseButton");
    tap("selectButton");
}

void GameTour::addDriver() {
    // Dereferenced without a check because playLevel has already waited for the car.
    game::Vexa_CarControllerV3& car = *playerCar();
    runtime_->assemble([&] {
        driver_ = &engine::SceneObject::create("TourDriver").addComponent<game::WaypointDriver>();
        // The driver follows the same nodes as the car's own AIVehicle, so no separate route has
        // to be kept for each level.
        driver_->waypoints = car.getComponent<game::AIVehicle>()->nodes;
    });
}

void GameTour::backToMenu() {
    tap(open("MissionWinPanel") ? "BackToMainMenuButton" : "BackToMainMenuButton_Fail");
    tap("crossaddButton");
    runUntil(
        [&] {
            // The scene index alone isn't enough: the menu's root must be found too, since the
            // next trip starts by tapping its widgets.
            return runtime_->activeSceneIndex() == scenes::startSceneIndex && open("MainMenu_");
        },
        loadSeconds, "main menu");
    runSeconds(settleSeconds);
    if (onSceneReady) onSceneReady(scenes::startSceneIndex);
}

}  // namespace reliability
