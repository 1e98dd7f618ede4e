// The level's buttons and the free-coin box.
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Timeline.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/Services.h"
#include "engine/store/ProgressStore.h"
#include "game/level/GameManager.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"

namespace game {

namespace {

// Scene index handed to loadScene when the player leaves the level.
constexpr int startSceneIndex = 0;  // the menu

// Asks for the state in the hierarchy, so a panel that is itself switched on but sits under an
// inactive parent counts as closed.
bool open(const engine::Ref<engine::SceneObject>& panel) {
    return panel->activeInHierarchy();
}

}  // namespace

// One handler serves the level's buttons. The name must match exactly, including case; a name that
// matches no branch does nothing.
void GameManager::Buttons(const std::string& BtnName) {
    engine::Runtime& runtime = sceneObject().runtime();
    const std::string& key = BtnName;
    if (key == "RaceAgain") {
        // Reloads whichever scene is active, by its name, so the same button works in every level.
        runtime.loadScene(runtime.activeSceneName());
        // Pause leaves the scale at 0, so a restart from the pause panel has to set it back.
        engine::Time::setTimeScale(1);
    } else if (key == "BackToMainMenu") {
        // Only shows this panel. The scene change itself waits for a later call with "crossadd".
        crossad->setActive(true);
    } else if (key == "crossadd") {
        runtime.loadScene(startSceneIndex);
        // The quit is reported only when banksRun is set.
        if (banksRun) engine::Services::analytics().levelQuit(selectedLevel);
        engine::Time::setTimeScale(1);
    } else if (key == "rateorchid") {
        engine::Application::openAddress(rateorchidAddress);
        engine::Time::setTimeScale(1);
    } else if (key == "Pause") {
        PausePanel->setActive(true);
        startCountingTimeline().pause();
        engine::Time::setTimeScale(0);
    } else if (key == "Continue") {
        PausePanel->setActive(false);
        engine::ProgressStore& store = engine::ProgressStore::current();
        // Only the first Continue ever resumes the count; later pauses leave it paused.
        if (!store.hasKey(keys::CountingPlay)) {
            startCountingTimeline().play();
            // Only the presence of the key is tested above, so the stored marker's value plays no
            // part in that test.
            store.setString(keys::CountingPlay, keys::CountingPlayMarker);
        }
        engine::Time::setTimeScale(1);
    } else if (key == "FreeCoin") {
        FreeCoinBox->setActive(true);
        engine::Time::setTimeScale(1);
    } else if (key == "No") {
        FreeCoin_Back();
    }
}

// Closes the free-coin box when exactly one of the win, fail and pause panels is open. With only
// PausePanel open, the third test does it; with none or two open, no test matches and the box
// stays.
void GameManager::FreeCoin_Back() {
    // Three tests in turn, each on the panels the one before left.
    if (open(MissionWinPanel) && !open(LevelFailPanel) && !open(PausePanel)) {
        FreeCoinBox->setActive(false);
        MissionWinPanel->setActive(true);
    }
    if (open(LevelFailPanel) && !open(MissionWinPanel) && !open(PausePanel)) {
        FreeCoinBox->setActive(false);
        LevelFailPanel->setActive(true);
    }
    if (open(PausePanel) && !open(MissionWinPanel) && !open(LevelFailPanel)) {
        FreeCoinBox->setActive(false);
        PausePanel->setActive(true);
    }
}

}  // namespace game
