/*
 * Plays through the garage of the menu scene: browsing cars, buying them, and buying and applying
 * paint and glass tints. Tests put balances and owned items into the progress store, start the
 * menu, then tap named buttons or call the garage's operations directly. Results are read from
 * three places that must agree: the stored keys, the active objects and the colours on the cars.
 * Stored values are seeded before start() where the menu has to pick them up, and restart() checks
 * what carries over to a later run.
 */
#include "game/frontend/CarsSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/Image.h"
#include "game/progress/ProgressKeys.h"
#include "tests/game/frontend/MenuFixture.h"

namespace {

using engine::Color;
using frontend_test::MenuFixture;
using frontend_test::MenuLayout;
using frontend_test::MenuScene;
using frontend_test::ownColour;
using frontend_test::paintHue;
using frontend_test::tintHue;
namespace keys = game::keys;

using Garage = MenuFixture;

// The active cars and property panels, by index.
std::vector<int> activeOf(const MenuScene& s, const char* prefix, int count) {
    // Objects are looked up by prefix and index, so count must match the layout the scene was
    // started with. activeSelf reads the object's own flag, so a panel counts as active even while
    // a parent hides it.
    std::vector<int> active;
    for (int i = 0; i < count; ++i)
        if (s.object(prefix + std::to_string(i)).activeSelf()) active.push_back(i);
    return active;
}

// Whether the shown car's buttons say owned (play, customise) or locked (buy, price).
bool showsOwned(const MenuScene& s) {
    const bool owned = s.object("Play_Button").activeSelf();
    EXPECT_EQ(s.object("Customize_Button").activeSelf(), owned);
    EXPECT_EQ(s.object("CarPurchaseButton").activeSelf(), !owned);
    EXPECT_EQ(s.object("Totalamount").activeSelf(), !owned);
    return owned;
}

// Needs the main panel open and an owned car shown, since the customise button is hidden for a
// locked one. The locks for both paint and glass are reached from here.
void openCustomise(MenuScene& s) {
    s.tap("PlayButton");
    s.tap("Customize_Button");
    s.tap("SaprayButton");
}

TEST_F(Garage, AFreshInstallShowsCarZeroOwnedAndTapsSwatchOneForNothing) {
    MenuScene& s = start();
    s.tap("PlayButton");
    EXPECT_EQ(activeOf(s, "Car", 3), std::vector<int>{0});
    EXPECT_EQ(activeOf(s, "PropertiesPanel", 3), std::vector<int>{0});
    EXPECT_TRUE(showsOwned(s));
    EXPECT_EQ(store->getInt(keys::Car(0)), 1);
    EXPECT_EQ(store->getInt(keys::Color(1)), 1);

    // The paint locks were drawn before swatch 1 became free, so its lock shows on this very
    // first start; tapping it costs nothing and clears it.
    s.tap("Customize_Button");
    s.tap("SaprayButton");
    EXPECT_TRUE(s.open("LockButton0"));
    s.tap("LockButton0");
    EXPECT_FALSE(s.open("LockButton0"));
    // The key must stay absent, not merely hold 10000: a free unlock writes no balance at all, and
    // the labels still show the default.
    EXPECT_FALSE(store->hasKey(keys::TotalScore));
    EXPECT_FALSE(s.open("NotEnoughMoney"));
    EXPECT_EQ(s.balanceLabels(), std::vector<std::string>(4, "10000"));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(Garage, BrowsingWrapsEachListByItsOwnLengthAndLeavesTheChosenCar) {
    MenuLayout layout;
    // Three different lengths make the indexes drift apart. After four steps forward the car is 4
    // mod 3 = 1, the colour 4 mod 2 = 0 and the panel 4 mod 4 = 0, so an index shared between
    // lists or wrapped by the wrong length would show.
    layout.cars = 3;
    layout.ownColours = 2;
    layout.propertyPanels = 4;
    MenuScene& s = start(layout);
    store->setInt(keys::CurrentCar, 0);
    s.tap("PlayButton");
    using Shown = std::tuple<int, Color, int>;  // car, swatch 1 colour, property panel
    auto shown = [&] {
        const std::vector<int> car = activeOf(s, "Car", 3);
        const std::vector<int> panel = activeOf(s, "PropertiesPanel", 4);
        // Exactly one car and one panel may be active. If none is, at(0) below throws instead of
        // reading past the end.
        EXPECT_EQ(car.size(), 1u);
        EXPECT_EQ(panel.size(), 1u);
        return Shown{car.at(0), s.garage->BtnColor_->color, panel.at(0)};
    };
    std::vector<Shown> seen;
    for (int i = 0; i < 4; ++i) {
        s.tap("NextButton");
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<Shown>{{1, ownColour(1), 1},
                                        {2, ownColour(0), 2},
                                        {0, ownColour(1), 3},
                                        {1, ownColour(0), 0}}));
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        s.tap("PrevButton");
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<Shown>{
                        {0, ownColour(1), 3}, {2, ownColour(0), 2}, {1, ownColour(1), 1}}));
    EXPECT_EQ(store->getInt(keys::CurrentCar), 0);
    EXPECT_FALSE(store->hasKey(keys::Propertiespanel));
}

// An exact purchase leaves 0, which the coin labels show as empty text, hence the empty labels in
// the bought case.
struct BuyCase {
    const char* name;
    float balance;
    bool bought;
    std::string labels;
};

class GarageBuysACar : public MenuFixture, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(GarageBuysACar, WhenTheBalanceCoversThePriceAndNeverTwice) {
    const BuyCase& c = GetParam();
    store->setFloat(keys::TotalScore, c.balance);
    MenuScene& s = start();
    s.tap("PlayButton");
    s.tap("NextButton");
    EXPECT_EQ(s.garage->Totalamount->text, "4000");
    s.tap("CarPurchaseButton");

    EXPECT_EQ(store->getFloat(keys::TotalScore), c.bought ? 0.0f : c.balance);
    EXPECT_EQ(s.balanceLabels(), std::vector<std::string>(4, c.labels));
    EXPECT_EQ(store->hasKey(keys::Car(1)), c.bought);
    EXPECT_EQ(showsOwned(s), c.bought);
    EXPECT_EQ(s.open("NotEnoughMoney"), !c.bought);
    EXPECT_EQ(s.garage->Totalamount->text, "4000");
    if (!c.bought) return;

    // A second buy of the owned car (its button left showing) costs nothing and opens no
    // message, though the balance is now below the price.
    s.garage->UnlockCars();
    EXPECT_EQ(store->getFloat(keys::TotalScore), 0.0f);
    EXPECT_FALSE(s.open("NotEnoughMoney"));
    // Choosing stores the car and its property panel; browsing never did.
    EXPECT_FALSE(store->hasKey(keys::CurrentCar));
    s.tap("Play_Button");
    EXPECT_EQ(store->getInt(keys::CurrentCar), 1);
    EXPECT_EQ(store->getInt(keys::Propertiespanel), 1);
    EXPECT_TRUE(s.open("LevelSelection_"));
}

INSTANTIATE_TEST_SUITE_P(Balances, GarageBuysACar,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 4000, true, ""},
                                           BuyCase{"OneCoinShort", 3999, false, "3999"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Garage, EachCarKeepsItsOwnPaintAndSwatchOneAppliesTheCarsOwnEntry) {
    MenuLayout layout;
    layout.cars = 4;
    layout.ownColours = 4;
    // Car 2 is stored as owned because the customise button appears only for owned cars.
    store->setInt(keys::Car(2), 1);
    store->setInt(keys::Color(2), 1);  // "Yellow" bought before
    MenuScene& s = start(layout);
    s.tap("PlayButton");
    s.tap("NextButton");
    s.tap("NextButton");
    s.tap("Customize_Button");
    s.tap("SaprayButton");
    s.tap("YellowButton");
    EXPECT_EQ(s.bodyColour(2), paintHue(1));
    // The stored number is the swatch's position plus one: Yellow has paint index 1 and is stored
    // as 2.
    EXPECT_EQ(store->getInt(keys::ColorChange), 2);

    s.tap("BackcustomizeButton");
    s.tap("NextButton");
    EXPECT_EQ(s.bodyColour(3), ownColour(3));
    EXPECT_EQ(s.bodyColour(2), paintHue(1));
    EXPECT_EQ(s.glassColour(2), tintHue(0));

    // "Red" is the car's own palette entry: two cars, two colours.
    s.garage->changeColor("Red");
    // Red takes the palette entry at the shown car's index, so car 3 gets entry 3 and car 2 gets
    // entry 2, where it also replaces the Yellow applied earlier. The stored number is 1 for both,
    // so it does not tell the two colours apart.
    EXPECT_EQ(s.bodyColour(3), paintHue(3));
    s.garage->PreviousCar();
    s.garage->changeColor("Red");
    EXPECT_EQ(s.bodyColour(2), paintHue(2));
    EXPECT_EQ(store->getInt(keys::ColorChange), 1);
    EXPECT_EQ(errors(), 0u);
}

// Names and numbers are matched as exact text. A different case, a trailing space or a leading
// zero makes them unknown, so "01" is not read as 1. Unknown input must leave the colours and the
// store untouched and log no error.
TEST_F(Garage, SwatchNamesAndNumbersOutsideTheEightDoNothing) {
    MenuScene& s = start();
    for (const char* name : {"red", "Purple", "", "Red "}) {
        s.garage->changeColor(name);
        s.garage->changeGlassColor(name);
    }
    for (const char* number : {"0", "9", "1 ", "01", "Red"}) {
        s.garage->unlock_CarsColor(number);
        s.garage->unlock_glassColor(number);
    }
    EXPECT_EQ(s.bodyColour(0), ownColour(0));
    EXPECT_EQ(s.glassColour(0), tintHue(0));
    EXPECT_FALSE(store->hasKey(keys::ColorChange));
    EXPECT_FALSE(store->hasKey(keys::TotalScore));
    EXPECT_FALSE(store->hasKey(keys::GlassColor(1)));
    EXPECT_EQ(errors(), 0u);
}

// One set of steps serves paint and glass; tint picks the lock, key and button names that differ
// between them.
struct SwatchCase {
    const char* name;
    bool tint;
    float balance;
    bool bought;
};

class GarageBuysASwatch : public MenuFixture, public ::testing::WithParamInterface<SwatchCase> {};

TEST_P(GarageBuysASwatch, WhenTheBalanceCoversThePrice) {
    const SwatchCase& c = GetParam();
    store->setFloat(keys::TotalScore, c.balance);
    MenuScene& s = start();
    openCustomise(s);
    // Lock objects count from 0 and the stored keys from 1, so LockButton2 goes with Color(3).
    const std::string lock = c.tint ? "LockButtons2" : "LockButton2";  // swatch 3
    const std::string key = c.tint ? keys::GlassColor(3) : keys::Color(3);
    EXPECT_TRUE(s.open(lock));
    s.tap(lock);

    EXPECT_EQ(store->getFloat(keys::TotalScore), c.bought ? 0.0f : c.balance);
    EXPECT_EQ(s.balanceLabels()[3], c.bought ? "" : std::to_string(static_cast<int>(c.balance)));
    EXPECT_EQ(store->getInt(key), c.bought ? 1 : 0);
    EXPECT_EQ(s.open(lock), !c.bought);
    EXPECT_EQ(s.open("NotEnoughMoney"), !c.bought);
    if (!c.bought) return;
    s.tap(c.tint ? "GlassMagentaButton" : "MagentaButton");
    EXPECT_EQ(c.tint ? s.glassColour(0) : s.bodyColour(0), c.tint ? tintHue(2) : paintHue(2));
    // Paint and glass choices both write this key, so choosing a tint also overwrites the number
    // of the last paint.
    EXPECT_EQ(store->getInt(keys::ColorChange), 3);
}

INSTANTIATE_TEST_SUITE_P(Balances, GarageBuysASwatch,
                         ::testing::Values(SwatchCase{"PaintExactly", false, 600, true},
                                           SwatchCase{"PaintShort", false, 599, false},
                                           SwatchCase{"TintExactly", true, 500, true},
                                           SwatchCase{"TintShort", true, 499, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Garage, ATintBoughtInAnEarlierRunIsUsableAndNeverChargedAgain) {
    MenuScene& first = start();
    openCustomise(first);
    first.tap("LockButtons2");
    EXPECT_EQ(store->getFloat(keys::TotalScore), 9500.0f);

    // The second menu runs on the same store, so the open tint can come only from the stored key.
    // LockButtons3 still showing proves that just the bought one was unlocked.
    MenuScene& s = restart();
    openCustomise(s);
    EXPECT_FALSE(s.open("LockButtons2"));
    EXPECT_TRUE(s.open("LockButtons3"));
    s.tap("GlassMagentaButton");
    EXPECT_EQ(s.glassColour(0), tintHue(2));
    // The 9500 left would easily cover another 500, so an unchanged balance shows that ownership
    // is checked before charging.
    s.garage->unlock_glassColor("3");  // as from a lock left showing
    EXPECT_EQ(store->getFloat(keys::TotalScore), 9500.0f);
    EXPECT_FALSE(s.open("NotEnoughMoney"));
}

TEST_F(Garage, StoredIndexesOutsideTheListsWrapWithOneWarning) {
    struct Case {
        int stored;
        int shown;
    };
    // With eleven entries, 12 wraps to 12 - 11 = 1 and -1 wraps to the last index, 10. The
    // in-range 2 is the control case and must not warn.
    for (const Case c : {Case{12, 1}, Case{-1, 10}, Case{2, 2}}) {
        SCOPED_TRACE(c.stored);
        store->setInt(keys::CurrentCar, c.stored);
        store->setInt(keys::Propertiespanel, c.stored);
        // Cleared on every pass, or warnings from the previous stored value would be counted
        // again.
        engine::Log::clear();
        MenuLayout layout;
        layout.cars = layout.ownColours = layout.propertyPanels = 11;
        MenuScene& s = start(layout);
        EXPECT_EQ(activeOf(s, "Car", 11), std::vector<int>{c.shown});
        EXPECT_EQ(activeOf(s, "PropertiesPanel", 11), std::vector<int>{c.shown});
        // The first swatch shows the shown car's own colour from the start.
        EXPECT_EQ(s.garage->BtnColor_->color, ownColour(c.shown));
        const std::size_t warnings = c.stored == c.shown ? 0u : 1u;
        EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "\"CurrentCar\""), warnings);
        EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "\"Propertiespanel\""), warnings);
        s.garage->changeColor("Red");
        EXPECT_EQ(s.bodyColour(c.shown), ownColour(c.shown));
        EXPECT_EQ(errors(), 0u);
    }
}

}  // namespace
