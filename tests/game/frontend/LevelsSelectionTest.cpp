/*
 * Exercises level selection in the menu scene: browsing level panels, buying a locked level and
 * starting an unlocked one. Most tests open it with the "PlayG" key, skipping the garage, and then
 * tap buttons. Two positions matter and can differ: the level being browsed, which the operations
 * act on, and the level in the store, which was started last. The tests pin which of them the
 * panels, the buttons and a purchase follow.
 */
#include "game/frontend/LevelsSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "tests/game/frontend/MenuFixture.h"

namespace {

using frontend_test::MenuFixture;
using frontend_test::MenuLayout;
using frontend_test::MenuScene;
namespace keys = game::keys;

using LevelSelection = MenuFixture;

std::vector<int> shownPanels(const MenuScene& s) {
    std::vector<int> shown;
    // The layout has one panel per price, so the price list gives the number of panels to look at.
    for (std::size_t i = 0; i < s.layout.levelPrices.size(); ++i)
        if (s.object("LevelsPanel" + std::to_string(i)).activeSelf())
            shown.push_back(static_cast<int>(i));
    return shown;
}

// Whether the shown level's buttons say unlocked (start) or locked (buy and price).
bool showsUnlocked(const MenuScene& s) {
    const bool unlocked = s.object("selectButton").activeSelf();
    EXPECT_EQ(s.object("LevelPurchaseButton").activeSelf(), !unlocked);
    EXPECT_EQ(s.object("amount").activeSelf(), !unlocked);
    return unlocked;
}

TEST_F(LevelSelection, BrowsingWrapsBothWaysAndShowsLockedPricesAsFloatText) {
    MenuScene& s = start();
    s.tap("PlayButton");
    s.tap("Play_Button");  // choose car 0, on to level selection
    EXPECT_EQ(store->getInt(keys::Level(0)), 1);
    EXPECT_EQ(shownPanels(s), std::vector<int>{0});
    EXPECT_TRUE(showsUnlocked(s));

    s.tap("NextLevelButton");
    EXPECT_EQ(shownPanels(s), std::vector<int>{1});
    EXPECT_FALSE(showsUnlocked(s));
    EXPECT_EQ(s.levels->amount->text, "1500");
    s.tap("NextLevelButton");
    // A price keeps its fraction here, while the coin labels of the main menu round to whole
    // numbers.
    EXPECT_EQ(s.levels->amount->text, "2500.5");
    s.tap("NextLevelButton");
    EXPECT_EQ(shownPanels(s), std::vector<int>{0});
    EXPECT_TRUE(showsUnlocked(s));
    // From level 0 this wraps to the last of the three levels, index 2.
    s.tap("PrevLevelButton");
    EXPECT_EQ(shownPanels(s), std::vector<int>{2});
    EXPECT_EQ(errors(), 0u);
}

// The unnamed namespace keeps this struct apart from the BuyCase with other fields in the car
// tests, should both be linked into one program.
struct BuyCase {
    const char* name;
    float balance;
    bool bought;
};

class LevelSelectionBuys : public MenuFixture, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(LevelSelectionBuys, WhenTheBalanceCoversThePrice) {
    const BuyCase& c = GetParam();
    store->setFloat(keys::TotalScore, c.balance);
    MenuScene& s = start();
    s.menu->buttons("PlayG");
    s.tap("NextLevelButton");
    s.tap("LevelPurchaseButton");
    EXPECT_EQ(store->getFloat(keys::TotalScore), c.bought ? 0.0f : c.balance);
    EXPECT_EQ(s.balanceLabels()[1], c.bought ? "" : "1499");
    EXPECT_EQ(store->hasKey(keys::Level(1)), c.bought);
    EXPECT_EQ(showsUnlocked(s), c.bought);
    EXPECT_EQ(s.open("NotEnoughMoney"), !c.bought);
}

INSTANTIATE_TEST_SUITE_P(Balances, LevelSelectionBuys,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 1500, true},
                                           BuyCase{"OneCoinShort", 1499, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LevelSelection, StartingALevelStoresItLoadsItsSceneAndKeepsItsNumberPastTheMenu) {
    store->setInt(keys::Level(2), 1);
    MenuScene& s = start();
    s.menu->buttons("PlayG");
    // Going back from level 0 wraps to level 2, which is stored as unlocked so that its start
    // button shows.
    s.tap("PrevLevelButton");
    s.tap("selectButton");
    // The load took effect at the end of the tap's frame: the menu scene is gone.
    EXPECT_EQ(rt->activeSceneIndex(), 3);
    EXPECT_EQ(rt->find("Menu"), nullptr);
    EXPECT_NE(rt->find("Level track"), nullptr);
    // The store keeps the level counted from 0, while the scene index and both selected-level
    // variables hold 3 for the same level. From here on only rt, the store and those variables are
    // read, because the menu's objects are gone.
    EXPECT_EQ(store->getInt(keys::CurrentLevel), 2);
    EXPECT_EQ(game::selectedLevel, 3);
    EXPECT_EQ(game::LevelsSelection::SelectedLevel, 3);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(LevelSelection, OffAllpanelsShowsTheLevelPlayedLastAndItsLeftoverBuyButtonChargesNothing) {
    store->setInt(keys::Level(2), 1);
    store->setInt(keys::CurrentLevel, 2);
    // 100 is far below the 1500 that level 1 costs. If the leftover button still acted on level 1,
    // the purchase would be refused and the message would open, which the checks below rule out.
    store->setFloat(keys::TotalScore, 100);
    MenuScene& s = start();
    // Back from a level, level selection first holds the first panel.
    EXPECT_EQ(shownPanels(s), std::vector<int>{0});
    s.menu->buttons("PlayG");
    s.tap("NextLevelButton");  // level 1, locked: its buy button shows
    s.menu->buttons("Back");
    s.tap("OffAllpanelsButton");
    s.menu->buttons("PlayG");
    EXPECT_EQ(shownPanels(s), std::vector<int>{2});
    // The buttons still belong to level 1; a press on the owned level only refreshes them.
    EXPECT_FALSE(showsUnlocked(s));
    s.tap("LevelPurchaseButton");
    EXPECT_EQ(store->getFloat(keys::TotalScore), 100.0f);
    EXPECT_FALSE(s.open("NotEnoughMoney"));
    EXPECT_TRUE(showsUnlocked(s));
    // Starting it loads its own scene.
    s.tap("selectButton");
    EXPECT_EQ(rt->activeSceneIndex(), 3);
}

TEST_F(LevelSelection, BackKeyShowsTheStoredPanelWhileTheBrowsedLevelStaysCurrent) {
    store->setInt(keys::CurrentLevel, 1);
    MenuScene& s = start();
    s.menu->buttons("PlayG");
    s.tap("NextLevelButton");
    s.tap("NextLevelButton");  // browsed to 2
    s.tap("BackKeyButton");
    EXPECT_EQ(shownPanels(s), std::vector<int>{1});
    // Only the panel follows the store. The operations still work from level 2, so the next step
    // goes from 2 to 0 and not from 1 to 2.
    EXPECT_EQ(s.levels->shownLevel(), 2);
    s.tap("NextLevelButton");  // hides the browsed panel (already hidden), shows 0
    EXPECT_EQ(shownPanels(s), (std::vector<int>{0, 1}));
}

TEST_F(LevelSelection, AStoredLevelOutsideTheListWrapsWithOneWarning) {
    store->setInt(keys::CurrentLevel, 4);
    MenuScene& s = start();
    // The three calls each need the stored level, yet only one warning may appear. With three
    // levels, 4 wraps to 4 - 3 = 1.
    s.levels->OffAllpanels();
    s.levels->BackKey();
    s.levels->OffAllpanels();
    EXPECT_EQ(shownPanels(s), std::vector<int>{1});
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "\"CurrentLevel\" 4"), 1u);
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
