/*
 * Checks the main menu as the hub of the menu scene: which panels each text key switches, how
 * settings and the coin balance are applied and stored, and how content calls operations by name.
 * Keys arrive through button taps or directly through buttons(), and the result is read as the set
 * of active panels. Settings are checked twice over, in the engine and in the progress store,
 * since the two use different numbering for quality. Tests that depend on stored values write them
 * before start(), because the menu reads them as it is created.
 */
#include "game/frontend/MainMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Bindings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiRect.h"
#include "game/progress/ProgressKeys.h"
#include "tests/game/frontend/MenuFixture.h"

namespace {

using engine::QualitySettings;
using frontend_test::MenuFixture;
using frontend_test::MenuScene;
namespace keys = game::keys;

// Must match the object names in the scene letter for letter, unusual spellings included. A panel
// left out of this list would change without any test noticing, because panelsThatAre reports only
// these.
const std::vector<std::string> allPanels = {
    "MainMenu_",   "LevelSelection_", "Setting_",        "Customize_", "ColorsPanel_",
    "TyresPanle_", "Loading",         "garagecuztomize", "QiutPanel",  "FreeCoinBox",
    "Rim_Panel",   "NotEnoughMoney",  "Achievements",    "Garage"};

// The panels whose own active flag is `active`.
std::set<std::string> panelsThatAre(const MenuScene& scene, bool active) {
    std::set<std::string> found;
    for (const std::string& p : allPanels)
        if (scene.object(p).activeSelf() == active) found.insert(p);
    return found;
}
void setAllPanels(MenuScene& scene, bool active) {
    for (const std::string& p : allPanels) scene.object(p).setActive(active);
}

using MainMenuTest = MenuFixture;

TEST_F(MainMenuTest, AFreshInstallShowsTheStartingBalanceAndWritesTheFirstSettings) {
    MenuScene& s = start();
    EXPECT_EQ(s.balanceLabels(), (std::vector<std::string>(4, "10000")));
    // The store counts quality from 1 and the engine from 0, so stored 1 and level 0 are the same
    // setting.
    EXPECT_EQ(store->getInt(keys::QualitySettings), 1);
    EXPECT_EQ(QualitySettings::level(), 0);
    EXPECT_EQ(store->getFloat(keys::Sensitivity), 1.0f);
    EXPECT_EQ(s.menu->sensitivity->value(), 1.0f);
    EXPECT_TRUE(store->hasKey(keys::Car(0)));
    EXPECT_TRUE(store->hasKey(keys::Level(0)));
    // The starting 10000 is only a default for display; the key appears once something writes a
    // balance.
    EXPECT_FALSE(store->hasKey(keys::TotalScore));
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::neverSleep);
    EXPECT_EQ(engine::Screen::cursorLockState(), engine::CursorLockMode::None);
    // After start only the main panel of those the menu switches is on.
    EXPECT_EQ(panelsThatAre(s, true), (std::set<std::string>{"MainMenu_"}));
    EXPECT_EQ(game::MainMenu::instance.tryGet(), s.menu);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(MainMenuTest, StoredSettingsAreAppliedAtCreation) {
    struct Case {
        const char* name;
        // An empty optional leaves the key out of the store, which is different from storing 0:
        // the first-run level is used only when no quality is stored.
        std::optional<int> quality;
        std::optional<float> sensitivity;
        int firstRunLevel;
        int level;
        int storedQuality;
        float slider;
        bool warns;
    };
    const Case cases[] = {
        {"stored quality and slider", 3, 0.5f, 0, 2, 3, 0.5f, false},
        {"a slider moved to 0 counts as unset", 1, 0.0f, 0, 0, 1, 1.0f, false},
        {"the window's first-run level", std::nullopt, std::nullopt, 1, 1, 2, 1.0f, false},
        {"a quality the engine lacks stays stored", 9, 0.7f, 0, 2, 9, 0.7f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so leftovers of the previous case would otherwise count as
        // stored settings.
        store->deleteAll();
        if (c.quality) store->setInt(keys::QualitySettings, *c.quality);
        if (c.sensitivity) store->setFloat(keys::Sensitivity, *c.sensitivity);
        engine::Log::clear();
        frontend_test::MenuLayout layout;
        layout.firstRunQualityLevel = c.firstRunLevel;
        MenuScene& s = start(layout);
        EXPECT_EQ(QualitySettings::level(), c.level);  // a new runtime starts on High (2)
        EXPECT_EQ(store->getInt(keys::QualitySettings), c.storedQuality);
        EXPECT_FLOAT_EQ(s.menu->sensitivity->value(), c.slider);
        EXPECT_FLOAT_EQ(store->getFloat(keys::Sensitivity), c.slider);
        EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "\"QualitySettings\" 9"),
                  c.warns ? 1u : 0u);
        EXPECT_EQ(errors(), 0u);
    }
}

// Every key, read literally: from all panels on, the panels it switches off; from all off,
// the ones it switches on. Other keys (case differs, unknown) do nothing.
struct KeyCase {
    const char* key;
    std::set<std::string> offFromAllOn;
    std::set<std::string> onFromAllOff;
};

class MainMenuKeys : public MenuFixture, public ::testing::WithParamInterface<KeyCase> {};

// Two passes are needed because switching on a panel that is already on leaves no trace. Starting
// from all on reveals what a key closes, starting from all off what it opens. A key whose effect
// depends on which panels are open may show nothing in either pass.
TEST_P(MainMenuKeys, SwitchTheirListedPanels) {
    const KeyCase& c = GetParam();
    MenuScene& s = start();
    setAllPanels(s, true);
    s.menu->buttons(c.key);
    EXPECT_EQ(panelsThatAre(s, false), c.offFromAllOn);
    setAllPanels(s, false);
    s.menu->buttons(c.key);
    EXPECT_EQ(panelsThatAre(s, true), c.onFromAllOff);
    EXPECT_EQ(errors(), 0u);
}

// The keys that go back are not interchangeable: "Back" closes the tyre and colour panels but
// leaves the garage on, while "Backgarage" closes the garage and leaves those two alone.
// "crossadd" and "Yes" are listed with empty sets because they act outside the panels.
INSTANTIATE_TEST_SUITE_P(
    Handler, MainMenuKeys,
    ::testing::Values(
        KeyCase{"Play",
                {"MainMenu_", "LevelSelection_", "Setting_", "Customize_", "QiutPanel"},
                {"Garage"}},
        KeyCase{"PlayG",
                {"Garage", "MainMenu_", "Setting_", "Customize_", "QiutPanel"},
                {"LevelSelection_"}},
        KeyCase{
            "Setting", {"MainMenu_", "LevelSelection_", "Customize_", "QiutPanel"}, {"Setting_"}},
        KeyCase{"Quit", {"Setting_", "LevelSelection_", "Customize_"}, {"QiutPanel", "MainMenu_"}},
        KeyCase{"crossadd", {}, {}}, KeyCase{"FreeCoin", {}, {"FreeCoinBox"}},
        KeyCase{"Back",
                {"LevelSelection_", "Setting_", "Customize_", "TyresPanle_", "ColorsPanel_"},
                {"MainMenu_"}},
        KeyCase{"Backsetting", {"LevelSelection_", "Setting_", "Customize_"}, {"MainMenu_"}},
        KeyCase{
            "Backgarage", {"Garage", "LevelSelection_", "Setting_", "Customize_"}, {"MainMenu_"}},
        KeyCase{"Backcustomize",
                {"MainMenu_", "LevelSelection_", "Setting_", "Customize_", "garagecuztomize"},
                {"Garage"}},
        KeyCase{"Customize",
                {"MainMenu_", "LevelSelection_", "Setting_", "Garage"},
                {"Customize_", "garagecuztomize"}},
        KeyCase{"Sapray",
                {"MainMenu_", "LevelSelection_", "Setting_", "TyresPanle_", "Rim_Panel"},
                {"ColorsPanel_", "Customize_"}},
        KeyCase{"Wheel",
                {"MainMenu_", "LevelSelection_", "Setting_", "ColorsPanel_", "Rim_Panel"},
                {"TyresPanle_", "Customize_"}},
        KeyCase{"Rim",
                {"TyresPanle_", "MainMenu_", "LevelSelection_", "Setting_", "ColorsPanel_"},
                {"Rim_Panel", "Customize_"}},
        KeyCase{"Yes", {}, {}}, KeyCase{"No", {"QiutPanel"}, {"MainMenu_"}}, KeyCase{"NO", {}, {}},
        KeyCase{"Cancel", {"Achievements"}, {}}, KeyCase{"Achievements", {}, {"Achievements"}},
        KeyCase{"OK", {}, {}}, KeyCase{"play", {}, {}}, KeyCase{"ok", {}, {}},
        KeyCase{"Back ", {}, {}}, KeyCase{"", {}, {}}),
    [](const auto& test) {
        // Test names may hold only letters, digits and underscores and must be unique. Other
        // characters become underscores, and the index in front gives even the empty key a valid
        // name and keeps it distinct.
        std::string name;
        for (char ch : std::string(test.param.key)) name += std::isalnum(ch) ? ch : '_';
        return std::to_string(test.index) + "_" + name;
    });

TEST_F(MainMenuTest, KeysThatLeaveTheMenuOpenTheStorePageOrEndTheApp) {
    MenuScene& s = start();
    s.tap("crossaddButton");
    EXPECT_EQ(engine::Application::openedAddresses(),
              (std::vector<std::string>{s.menu->crossPromotionAddress}));
    s.tap("QuitButton");
    // "Quit" only opens the question; the app is asked to end by "Yes" alone.
    EXPECT_FALSE(rt->quitRequested());
    s.tap("YesButton");
    EXPECT_TRUE(rt->quitRequested());
}

TEST_F(MainMenuTest, OkClosesTheMessageByThePanelsBehindIt) {
    struct Case {
        const char* name;
        std::vector<std::string> open;
        std::set<std::string> openAfter;
    };
    const Case cases[] = {
        // The first test closes the customisation panel, so the second no longer applies.
        {"garage and customise", {"Garage", "Customize_"}, {"Garage"}},
        {"customise alone", {"Customize_"}, {"Customize_"}},
        {"level selection", {"LevelSelection_"}, {"LevelSelection_"}},
        {"the main panel keeps the message", {"MainMenu_"}, {"MainMenu_", "NotEnoughMoney"}},
    };
    MenuScene& s = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so every panel is reset before the listed ones are opened.
        setAllPanels(s, false);
        for (const std::string& p : c.open) s.object(p).setActive(true);
        s.object("NotEnoughMoney").setActive(true);
        s.tap("OKButton");
        EXPECT_EQ(panelsThatAre(s, true), c.openAfter);
    }
}

TEST_F(MainMenuTest, TheFreeCoinBoxOpensOverAPanelAloneAndNoClosesOnlyItsOwnQuestion) {
    MenuScene& s = start();
    s.tap("FreeCoinButton");
    EXPECT_TRUE(s.open("FreeCoinBox"));
    EXPECT_TRUE(s.open("MainMenu_"));
    s.tap("QuitButton");
    // The quit question is open as well, but it does not count as a base panel: the main panel is
    // still the only one, so the box closes.
    s.tap("NOButton");  // "NO" answers the box, not the quit question
    EXPECT_FALSE(s.open("FreeCoinBox"));
    EXPECT_TRUE(s.open("QiutPanel"));
    s.tap("NoButton");
    EXPECT_FALSE(s.open("QiutPanel"));
    EXPECT_TRUE(s.open("MainMenu_"));

    // With only the garage open no base panel is alone: "NO" leaves the box open.
    s.tap("PlayButton");
    s.menu->buttons("FreeCoin");
    EXPECT_EQ(panelsThatAre(s, true), (std::set<std::string>{"Garage", "FreeCoinBox"}));
    s.tap("NOButton");
    EXPECT_TRUE(s.open("FreeCoinBox"));
}

// "Back" is sent while the garage has been inactive since the scene was built. Handling that must
// neither open the garage nor log an error.
TEST_F(MainMenuTest, BackBeforeTheGarageWasEverOpenedLogsNoError) {
    MenuScene& s = start();
    s.menu->buttons("Back");
    EXPECT_TRUE(s.open("MainMenu_"));
    EXPECT_FALSE(s.open("Garage"));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(MainMenuTest, TheCoinLabelsShowTheBalanceAsWholeNumbersAndZeroAsEmpty) {
    MenuScene& s = start();
    // The half in 1234.5 goes up to 1235; rounding to the even neighbour would give 1234. Zero has
    // no digits to show and gives empty text.
    for (const auto& [balance, shown] :
         std::vector<std::pair<float, std::string>>{{0, ""}, {1234.5f, "1235"}, {7, "7"}}) {
        store->setFloat(keys::TotalScore, balance);
        s.menu->ChangeTotalScore();
        EXPECT_EQ(s.balanceLabels(), std::vector<std::string>(4, shown));
    }
}

TEST_F(MainMenuTest, QualityButtonsApplyAndStoreTheLevelPlusOne) {
    MenuScene& s = start();
    s.tap("SettingButton");
    s.tap("Quality3Button");
    EXPECT_EQ(QualitySettings::level(), 2);
    EXPECT_EQ(store->getInt(keys::QualitySettings), 3);
    s.tap("Quality2Button");
    EXPECT_EQ(QualitySettings::level(), 1);
    EXPECT_EQ(store->getInt(keys::QualitySettings), 2);
    // A level the engine does not have is refused and not stored.
    s.menu->QualitySetting(7);
    EXPECT_EQ(store->getInt(keys::QualitySettings), 2);
    EXPECT_EQ(errors(), 1u);
}

TEST_F(MainMenuTest, TheSliderStoresItsValueAsItMovesAndAFreshStartRestoresIt) {
    MenuScene& s = start();
    s.tap("SettingButton");
    const auto& rect = *s.object("sensitivity").getComponent<engine::UiRect>();
    // A press three quarters along a 0.1..2 slider.
    s.ui.pressAt(rect.localToScreen({100, 0}));
    s.ui.release();
    // 0.1 + 0.75 × 1.9 = 1.525. The value is already stored when the pointer is released, with no
    // separate save step.
    EXPECT_NEAR(store->getFloat(keys::Sensitivity), 0.1f + 0.75f * 1.9f, 1e-4f);
    MenuScene& again = restart();
    EXPECT_NEAR(again.menu->sensitivity->value(), 0.1f + 0.75f * 1.9f, 1e-4f);
}

TEST_F(MainMenuTest, ContentReachesTheOperationsByNameWithTheirArguments) {
    MenuScene& s = start();
    // Finds the operation as content does, by type and operation name, and passes one argument. A
    // failed ASSERT leaves only this lambda, which is why it returns nothing; the test itself goes
    // on with the next call.
    auto call = [](engine::Component& component, const char* type, const char* operation,
                   engine::BindingArg arg) {
        const engine::Bindings::ComponentType* found = engine::Bindings::find(type);
        ASSERT_NE(found, nullptr) << type;
        const engine::Bindings::Operation* op = found->operation(operation);
        ASSERT_NE(op, nullptr) << operation;
        op->invoke(component, arg);
    };
    call(*s.menu, "MainMenu", "buttons", std::string("Play"));
    EXPECT_TRUE(s.open("Garage"));
    call(*s.garage, "CarsSelection", "NextCar", {});
    EXPECT_EQ(s.garage->shownCar(), 1);
    // The argument uses the store's numbering, so 2 is stored as 2 and means engine level 1.
    call(*s.menu, "MainMenu", "QualitySetting", 2);
    EXPECT_EQ(store->getInt(keys::QualitySettings), 2);
    call(*s.levels, "LevelsSelection", "NextLevel", {});
    EXPECT_EQ(s.levels->shownLevel(), 1);
    // For these types only the registration is checked; none of their operations is invoked here.
    for (const char* type : {"Sound", "Music", "PlayClip", "ShareGameLink"})
        EXPECT_NE(engine::Bindings::find(type), nullptr) << type;
}

TEST_F(MainMenuTest, EachClickPlaysOverThoseStillSounding) {
    MenuScene& s = start();
    // No frame runs between the two calls, so the first click is still sounding when the second
    // begins. Both must be counted, and the second must use the menu's own clip.
    s.menu->PressedSound();
    s.menu->PressedSound();
    const auto* source = s.menu->getComponent<engine::AudioSource>();
    EXPECT_EQ(source->oneShotCount(), 2);
    EXPECT_EQ(source->oneShotClip(1), s.menu->clip);
}

}  // namespace
