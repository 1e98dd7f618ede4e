/*
 * Runs the garage from three positions: the shown car, its colour and its property panel. Start
 * restores the car and panel from the store and derives the colour from the car; browsing then
 * moves all three together and refreshes the price and buttons. Choosing and buying act on
 * whatever car is shown at that moment. The swatch methods bound here share the same car and
 * colour positions, and purchases and panel changes also need MainMenu::instance to be set.
 */
#include "game/frontend/CarsSelection.h"

#include "engine/core/Bindings.h"
#include "engine/store/ProgressStore.h"
#include "game/frontend/CoinPurchase.h"
#include "game/frontend/DesignerList.h"
#include "game/frontend/MainMenu.h"
#include "game/progress/Progress.h"

namespace game {

engine::Ref<CarsSelection> CarsSelection::instance;

// What content may bind to.
const engine::BindableOperations<CarsSelection> bindings{
    {"NextCar", &CarsSelection::NextCar},
    {"PreviousCar", &CarsSelection::PreviousCar},
    {"CarSelection", &CarsSelection::CarSelection},
    {"UnlockCars", &CarsSelection::UnlockCars},
    {"Save", &CarsSelection::Save},
    {"changeColor", &CarsSelection::changeColor},
    {"changeGlassColor", &CarsSelection::changeGlassColor},
    {"unlock_CarsColor", &CarsSelection::unlock_CarsColor},
    {"unlock_glassColor", &CarsSelection::unlock_glassColor},
    {"Colors_unlockButton", &CarsSelection::Colors_unlockButton},
    {"GalssColor_unlockButton", &CarsSelection::GalssColor_unlockButton}};

// Car 0 is stored as owned before UnlockCar asks about the shown car, so a first run opens with
// its play button and not its price.
void CarsSelection::onStart() {
    instance = this;
    engine::ProgressStore& store = engine::ProgressStore::current();
    store.setInt(keys::Car(0), 1);  // the first car is always owned
    CurrentCar = storedCar.read(static_cast<int>(Cars.size()));
    CurrentPanel = storedPanel.read(static_cast<int>(PropertiesPanel.size()));
    // The first paint swatch shows the stored car's own colour, not the first car's.
    colorIndex = orignalColor.empty() ? 0 : CurrentCar % static_cast<int>(orignalColor.size());

    // Switches on the stored entries and nothing off, so content must start with the other cars
    // and panels hidden.
    listItem(Cars, CurrentCar, "CarsSelection.Cars")->setActive(true);
    listItem(PropertiesPanel, CurrentPanel, "CarsSelection.PropertiesPanel")->setActive(true);
    UnlockCar();
    Colors_unlockButton();
    // Tints bought in an earlier run show unlocked from the start.
    GalssColor_unlockButton();
    BtnColor_->color = listItem(orignalColor, colorIndex, "CarsSelection.orignalColor");
    store.setInt(keys::Color(1), 1);  // paint swatch 1 is free
}

// One ownership answer drives both groups of controls: buy button and price for a locked car, play
// and customise for an owned one. Run it after any change of the shown car or its ownership.
void CarsSelection::UnlockCar() {
    const bool owned = isUnlockedByExistence(keys::Car(CurrentCar));
    purchaseButton->setActive(!owned);
    if (!owned) showPrice();
    Play_Button->setActive(owned);
    Customize_Button->setActive(owned);
    Totalamount->sceneObject().setActive(!owned);
}

void CarsSelection::showPrice() {
    Totalamount->text =
        std::to_string(listItem(purchaseAmount, CurrentCar, "CarsSelection.purchaseAmount"));
}

void CarsSelection::NextCar() {
    browse(+1);
}

void CarsSelection::PreviousCar() {
    browse(-1);
}

// The positions are the sole record of what is on screen, so the old object is hidden before its
// index moves. In a list of one, hiding first also leaves that entry visible.
void CarsSelection::browse(int step) {
    // The car, its colour index and its property panel each wrap by the length of their own
    // list.
    listItem(Cars, CurrentCar, "CarsSelection.Cars")->setActive(false);
    // Stepping back from car 0 of 5 gives (5 + 0 - 1) % 5 = 4.
    CurrentCar = cycleIndex(CurrentCar, step, Cars.size(), "CarsSelection.Cars");
    // Matches the car only while both lists have the same length.
    colorIndex = cycleIndex(colorIndex, step, orignalColor.size(), "CarsSelection.orignalColor");
    listItem(Cars, CurrentCar, "CarsSelection.Cars")->setActive(true);
    BtnColor_->color = listItem(orignalColor, colorIndex, "CarsSelection.orignalColor");

    listItem(PropertiesPanel, CurrentPanel, "CarsSelection.PropertiesPanel")->setActive(false);
    CurrentPanel =
        cycleIndex(CurrentPanel, step, PropertiesPanel.size(), "CarsSelection.PropertiesPanel");
    listItem(PropertiesPanel, CurrentPanel, "CarsSelection.PropertiesPanel")->setActive(true);

    // Sets the text even for an owned car, so purchaseAmount needs an entry for it too; UnlockCar
    // then hides the label.
    showPrice();
    UnlockCar();
}

void CarsSelection::CarSelection() {
    engine::ProgressStore& store = engine::ProgressStore::current();
    // The car and its property panel are chosen together.
    store.atomically([&] {
        store.setInt(keys::CurrentCar, CurrentCar);
        store.setInt(keys::Propertiespanel, CurrentPanel);
    });
    showPrice();
}

// The coin total is refreshed only after a completed purchase, but the buttons after every
// outcome, so pressing buy on an owned car corrects them.
void CarsSelection::UnlockCars() {
    const float price =
        static_cast<float>(listItem(purchaseAmount, CurrentCar, "CarsSelection.purchaseAmount"));
    const std::string key = keys::Car(CurrentCar);
    if (buyWithCoins(price, isUnlockedByExistence(key), key) == Purchase::Bought)
        MainMenu::instance->ChangeTotalScore();
    UnlockCar();
}

// Writes nothing to the store: it closes the three customisation panels and returns to the main
// panel.
void CarsSelection::Save() {
    MainMenu& menu = *MainMenu::instance;
    menu.Customize_->setActive(false);
    menu.TyresPanle_->setActive(false);
    menu.ColorsPanel_->setActive(false);
    menu.MainMenu_->setActive(true);
}

}  // namespace game
