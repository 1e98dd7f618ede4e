/*
 * Runs the start scene's menu from stored settings and string keys. Creation publishes the
 * instance, applies the stored quality and sensitivity and fills the balance labels; the later
 * start step opens the main panel and finds the click's audio source. After that the button
 * handler does the switching, one branch per key, and a panel that a branch does not name keeps
 * its state. The free-coin box and the money notice are overlays: whether they close depends on
 * which panels are open at that moment.
 */
#include "game/frontend/MainMenu.h"

#include <initializer_list>

#include "engine/core/Bindings.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/store/ProgressStore.h"
#include "game/frontend/CarsSelection.h"
#include "game/progress/NumberDisplay.h"
#include "game/progress/Progress.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/controls/SteeringCalibration.h"

namespace game {

using Panel = engine::Ref<engine::SceneObject>;

engine::Ref<MainMenu> MainMenu::instance;

// What content may bind to.
const engine::BindableOperations<MainMenu> bindings{
    {"buttons", &MainMenu::buttons},
    {"ChangeTotalScore", &MainMenu::ChangeTotalScore},
    {"ActivePanel_FreeBox", &MainMenu::ActivePanel_FreeBox},
    {"FreeCoin_back", &MainMenu::FreeCoin_back},
    {"QualitySetting", &MainMenu::QualitySetting},
    {"EditSensitivity", &MainMenu::EditSensitivity},
    {"PressedSound", &MainMenu::PressedSound}};

namespace {

void on(const Panel& panel) {
    panel->setActive(true);
}
void off(std::initializer_list<const Panel*> panels) {
    for (const Panel* p : panels) (*p)->setActive(false);
}
// False also when the panel's own flag is on but a parent is off, so a sub-panel of a closed panel
// counts as closed.
bool open(const Panel& panel) {
    return panel->activeInHierarchy();
}

}  // namespace

void MainMenu::onCreate() {
    instance = this;
    applyStoredQuality();
    restoreSensitivity();
    engine::Screen::setSleepTimeout(engine::Screen::neverSleep);
    ChangeTotalScore();
    engine::Screen::setCursorLockState(engine::CursorLockMode::None);
}

void MainMenu::applyStoredQuality() {
    engine::ProgressStore& store = engine::ProgressStore::current();
    const int stored = store.getInt(keys::QualitySettings);
    // The store holds level + 1, which leaves 0 free to mean nothing stored. If the engine refuses
    // the level, 0 stays and the next start tries again.
    if (stored == 0) {
        // First start: store the level with the +1 every later start takes off.
        if (engine::QualitySettings::setLevel(firstRunQualityLevel))
            store.setInt(keys::QualitySettings, firstRunQualityLevel + 1);
        return;
    }
    // With six levels, 1 to 6 pass and 3 applies level 2; 7 is only warned about and stays stored
    // until a quality button overwrites it.
    if (stored < 1 || stored > engine::QualitySettings::levelCount()) {
        engine::Log::warning(name() + ": stored \"" + std::string(keys::QualitySettings) + "\" " +
                             std::to_string(stored) + " names no quality level (1.." +
                             std::to_string(engine::QualitySettings::levelCount()) +
                             "); the quality stays as it is");
        return;
    }
    engine::QualitySettings::setLevel(stored - 1, true);
}

void MainMenu::restoreSensitivity() {
    const float stored = engine::ProgressStore::current().getFloat(keys::Sensitivity);
    if (stored != 0.0f) {
        // What the steering takes: a value it refuses (a hand-edited store) shows as the
        // default it steers with instead.
        sensitivity->setValue(SteeringCalibration::stored().sensitivity);
        return;
    }
    // 0 means never set (a slider moved to 0 counts as unset too).
    sensitivity->setValue(1.0f);
    engine::ProgressStore::current().setFloat(keys::Sensitivity, 1.0f);
}

void MainMenu::onStart() {
    on(MainMenu_);
    audio = getComponent<engine::AudioSource>();
    // Panels not named here, such as FreeCoinBox, NotEnoughMoney and the paint, tyre and rim
    // sub-panels, start as the scene has them.
    off({&LevelSelection_, &Setting_, &Customize_, &QiutPanel, &Garage, &garagecuztomize});
}

void MainMenu::ChangeTotalScore() {
    // The labels hold text, not a link to the balance, so whoever changes the coins must call this
    // again.
    for (const engine::Ref<engine::TextLabel>* label :
         {&TotalScore_MainMenu, &TotalScore_LevelSelection, &TotalScore_Setting,
          &TotalScore_Customize}) {
        (*label)->text = formatWholeNumber(balance());
    }
}

// quality counts from 1: 3 sets level 2 and stores 3, which applyStoredQuality() turns back into
// 2.
void MainMenu::QualitySetting(int quality) {
    // A level the engine does not have is refused there and not stored, so the next start
    // does not apply it again.
    if (engine::QualitySettings::setLevel(quality - 1, true))
        engine::ProgressStore::current().setInt(keys::QualitySettings, quality);
}

void MainMenu::EditSensitivity() {
    engine::ProgressStore::current().setFloat(keys::Sensitivity, sensitivity->value());
}

void MainMenu::PressedSound() {
    audio->playOneShot(clip);
}

// ---- the button handler -------------------------------------------------------------------

void MainMenu::buttons(const std::string& button_Name) {
    // Matching is exact and case-sensitive: "No" answers the quit question, while "NO" closes the
    // free-coin box. An unknown key changes nothing.
    const std::string& key = button_Name;
    if (key == "Play") {
        on(Garage);
        off({&MainMenu_, &LevelSelection_, &Setting_, &Customize_, &QiutPanel});
    } else if (key == "PlayG") {
        off({&Garage, &MainMenu_});
        on(LevelSelection_);
        off({&Setting_, &Customize_, &QiutPanel});
    } else if (key == "Setting") {
        on(Setting_);
        off({&MainMenu_, &LevelSelection_, &Customize_, &QiutPanel});
    } else if (key == "Quit") {
        on(QiutPanel);
        off({&Setting_});
        // The main panel stays open beneath the question, so "No" returns to it.
        on(MainMenu_);
        off({&LevelSelection_, &Customize_});
    } else if (key == "crossadd") {
        engine::Application::openAddress(crossPromotionAddress);
    } else if (key == "FreeCoin") {
        on(FreeCoinBox);
        ActivePanel_FreeBox();
    } else if (key == "Back") {
        on(MainMenu_);
        CarsSelection::instance->Save();  // the garage closes the customisation panels
        off({&LevelSelection_, &Setting_, &Customize_});
    } else if (key == "Backsetting") {
        // As "Back", but without the garage's Save().
        on(MainMenu_);
        off({&LevelSelection_, &Setting_, &Customize_});
    } else if (key == "Backgarage") {
        on(MainMenu_);
        off({&Garage, &LevelSelection_, &Setting_, &Customize_});
    } else if (key == "Backcustomize") {
        // One step back, to the garage rather than the main menu; the backdrop goes off with the
        // panel.
        off({&MainMenu_});
        on(Garage);
        off({&LevelSelection_, &Setting_, &Customize_, &garagecuztomize});
    } else if (key == "Customize") {
        on(Customize_);
        off({&MainMenu_, &LevelSelection_, &Setting_, &Garage});
        on(garagecuztomize);
    } else if (key == "Sapray") {
        // This branch and the next two each show one sub-panel and close the other two. Customize_
        // goes on as well, since a sub-panel is visible only under an open parent.
        on(ColorsPanel_);
        on(Customize_);
        off({&MainMenu_, &LevelSelection_, &Setting_, &TyresPanle_, &Rim_Panel});
    } else if (key == "Wheel") {
        on(TyresPanle_);
        on(Customize_);
        off({&MainMenu_, &LevelSelection_, &Setting_, &ColorsPanel_, &Rim_Panel});
    } else if (key == "Rim") {
        on(Rim_Panel);
        on(Customize_);
        off({&TyresPanle_, &MainMenu_, &LevelSelection_, &Setting_, &ColorsPanel_});
    } else if (key == "Yes") {
        engine::Application::quit();
    } else if (key == "No") {
        on(MainMenu_);
        off({&QiutPanel});
    } else if (key == "NO") {
        FreeCoin_back();
    } else if (key == "Cancel") {
        off({&Achievements});
    } else if (key == "Achievements") {
        on(Achievements);
    } else if (key == "OK") {
        closeNotEnoughMoney();
    }
}

void MainMenu::closeNotEnoughMoney() {
    // Three tests in turn, each on the panels the one before left.
    if (!open(MainMenu_) && open(Garage) && !open(LevelSelection_))
        off({&MainMenu_, &NotEnoughMoney, &Customize_, &LevelSelection_});
    // If Garage and Customize_ were both open when the first test passed, it has just closed
    // Customize_, so this one fails. When none of the three matches, the notice stays open.
    if (open(Customize_) && !open(MainMenu_) && !open(LevelSelection_)) {
        on(Customize_);
        off({&NotEnoughMoney, &MainMenu_, &LevelSelection_});
    }
    if (open(LevelSelection_) && !open(MainMenu_) && !open(Customize_)) {
        on(LevelSelection_);
        off({&NotEnoughMoney, &Customize_, &MainMenu_});
    }
}

// ---- the free-coin box --------------------------------------------------------------------

std::vector<Panel> MainMenu::basePanels() const {
    return {MainMenu_, Setting_, Customize_, LevelSelection_};
}

// Needs panel open and every other entry closed: with MainMenu_ and Setting_ both open, neither is
// alone. The entry equal to panel is skipped, or it would rule itself out.
bool MainMenu::alone(const Panel& panel, const std::vector<Panel>& all) {
    if (!open(panel)) return false;
    for (const Panel& other : all) {
        if (other != panel && open(other)) return false;
    }
    return true;
}

void MainMenu::ActivePanel_FreeBox() {
    const std::vector<Panel> panels = basePanels();
    for (const Panel& panel : panels) {
        if (alone(panel, panels)) on(panel);
    }
}

// The box closes only when exactly one base panel is open; with none or several open it stays. The
// garage is not a base panel and does not count.
void MainMenu::FreeCoin_back() {
    const std::vector<Panel> panels = basePanels();
    for (const Panel& panel : panels) {
        if (alone(panel, panels)) {
            off({&FreeCoinBox});
            on(panel);
        }
    }
}

}  // namespace game
