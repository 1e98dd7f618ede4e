/*
 * Browses the level panels, sells locked levels and starts the chosen one. CurrentLevel picks the
 * panel, price and stored key, while currentIndex picks the scene to load; browsing moves both by
 * the same step, and OffAllpanels sets both to the stored level. Positions count from 0, but
 * scenes, best runs and SelectedLevel count from 1. Starting a level also sets a game-wide flag
 * that tells an ordinary start from watching the best run.
 */
#include "game/frontend/LevelsSelection.h"

#include <string>

#include "engine/core/Bindings.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "game/frontend/CoinPurchase.h"
#include "game/frontend/DesignerList.h"
#include "game/frontend/MainMenu.h"
#include "game/progress/NumberDisplay.h"
#include "game/progress/Progress.h"
#include "game/vehicle/replay/BestRuns.h"

namespace game {

engine::Ref<LevelsSelection> LevelsSelection::instance;

// What content may bind to.
const engine::BindableOperations<LevelsSelection> bindings{
    {"NextLevel", &LevelsSelection::NextLevel},
    {"PreviousLevel", &LevelsSelection::PreviousLevel},
    {"lvlSelection", &LevelsSelection::lvlSelection},
    {"watchBestRun", &LevelsSelection::watchBestRun},
    {"UnlockLevel", &LevelsSelection::UnlockLevel},
    {"OffAllpanels", &LevelsSelection::OffAllpanels},
    {"BackKey", &LevelsSelection::BackKey}};

void LevelsSelection::onStart() {
    instance = this;
    // Must come before UnlockLvls, which would otherwise find the first level locked on a first
    // run.
    engine::ProgressStore::current().setInt(keys::Level(0), 1);  // the first level is open
    panel(CurrentLevel).setActive(true);
    UnlockLvls();
}

engine::SceneObject& LevelsSelection::panel(int position) {
    return *listItem(LevelsPanel, position, "LevelsSelection.LevelsPanel");
}

// Brings the controls into line with the shown level, so it follows each move and each purchase
// attempt.
void LevelsSelection::UnlockLvls() {
    const bool unlocked = isUnlockedByExistence(keys::Level(CurrentLevel));
    // The watch button is optional, unlike the other controls here. Panel 0 asks about best run 1,
    // and a locked level hides the button even if it has a run.
    if (watchButton) watchButton->setActive(unlocked && BestRuns::watchable(CurrentLevel + 1));
    if (unlocked) {
        selectButton->setActive(true);
        amount->sceneObject().setActive(false);
        purchaseButton->setActive(false);
    } else {
        showPrice();
        selectButton->setActive(false);
        purchaseButton->setActive(true);
        amount->sceneObject().setActive(true);
    }
}

void LevelsSelection::showPrice() {
    amount->text =
        defaultFloatText(listItem(purchaseAmount, CurrentLevel, "LevelsSelection.purchaseAmount"));
}

void LevelsSelection::NextLevel() {
    browse(+1);
}

void LevelsSelection::PreviousLevel() {
    browse(-1);
}

// Both positions wrap by the panel count, so they stay equal if they were equal before. From the
// last of 10 panels, a step forward gives (10 + 9 + 1) % 10 = 0.
void LevelsSelection::browse(int step) {
    panel(CurrentLevel).setActive(false);
    CurrentLevel =
        cycleIndex(CurrentLevel, step, LevelsPanel.size(), "LevelsSelection.LevelsPanel");
    currentIndex =
        cycleIndex(currentIndex, step, LevelsPanel.size(), "LevelsSelection.LevelsPanel");
    panel(CurrentLevel).setActive(true);
    // Sets the price for an open level too, so purchaseAmount needs an entry per panel; UnlockLvls
    // then decides whether the label shows.
    showPrice();
    UnlockLvls();
}

// The flag is set after lvlSelection because that call clears it. It is still in time for the
// level, as the load waits for the end of the frame. The game:: prefix is needed because the plain
// name means this method.
void LevelsSelection::watchBestRun() {
    lvlSelection();
    game::watchBestRun = true;
}

void LevelsSelection::lvlSelection() {
    // Clears a request left from an earlier start, so a normal selection does not replay the best
    // run.
    game::watchBestRun = false;
    engine::ProgressStore& store = engine::ProgressStore::current();
    store.setInt(keys::CurrentLevel, CurrentLevel);
    // The load waits for the end of the frame; the steps below still run in the menu.
    engine::Runtime::current().loadScene(currentIndex + 1);
    showPrice();
    SelectedLevel = store.getInt(keys::CurrentLevel) + 1;
    engine::Log::debug("selected level " + std::to_string(SelectedLevel));
}

// Follows the car purchase: the total changes only on Bought, and the buttons are refreshed
// whatever the result.
void LevelsSelection::UnlockLevel() {
    const float price = listItem(purchaseAmount, CurrentLevel, "LevelsSelection.purchaseAmount");
    const std::string key = keys::Level(CurrentLevel);
    if (buyWithCoins(price, isUnlockedByExistence(key), key) == Purchase::Bought)
        MainMenu::instance->ChangeTotalScore();
    UnlockLvls();
}

// Hides every panel before showing the stored one, so exactly one is left visible wherever
// browsing had stopped.
void LevelsSelection::OffAllpanels() {
    for (const engine::Ref<engine::SceneObject>& p : LevelsPanel) p->setActive(false);
    CurrentLevel = currentIndex = storedLevel.read(static_cast<int>(LevelsPanel.size()));
    panel(CurrentLevel).setActive(true);
}

void LevelsSelection::BackKey() {
    // Hiding comes first because both positions can be the same panel, which must end up visible.
    panel(CurrentLevel).setActive(false);
    panel(storedLevel.read(static_cast<int>(LevelsPanel.size()))).setActive(true);
}

}  // namespace game
