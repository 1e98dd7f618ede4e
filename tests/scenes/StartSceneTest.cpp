// The shipped start scene, driven by taps on its named widgets on a real store: a fresh
// install, buying cars, swatches and levels, swatches bought in an earlier run, paint kept per
// car, and stored car indexes outside the roster.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentPaths.h"
#include "engine/core/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "game/level/ChoosePlayerCar.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "scenes/Economy.h"
#include "scenes/GarageContent.h"
#include "scenes/CarAssembler.h"
#include "scenes/CarMaterials.h"
#include "scenes/StartScene.h"
#include "tests/scenes/StartSceneRun.h"

namespace {

using engine::Color;
using start_test::StartSceneRun;
namespace keys = game::keys;

// Loaded on the first call and kept for the whole process, so the tests share one copy to compare
// the scene with.
const scenes::GarageContent& garage() {
    static const scenes::GarageContent content = scenes::GarageContent::load();
    return content;
}
const scenes::Economy& economy() {
    // The price lists are loaded for a given number of cars, so the roster is loaded first,
    // through garage().
    static const scenes::Economy prices =
        scenes::Economy::load(static_cast<int>(garage().cars.size()), scenes::levelCount);
    return prices;
}
int carCount() {
    return static_cast<int>(garage().cars.size());
}

// Exact, alpha included and without tolerance: it suits colours that are handed on from the
// palette unchanged, not computed ones.
bool same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class StartScene : public StartSceneRun {
protected:
    // The showroom cars that are on.
    std::vector<int> shownCars() const {
        // Collects every car that is on, so a comparison with a single index also fails when two
        // cars show at once.
        std::vector<int> shown;
        for (int i = 0; i < carCount(); ++i)
            if (open("Cars" + std::to_string(i))) shown.push_back(i);
        return shown;
    }
    // The colour of a showroom car's paint ("Body") or windows ("Windows").
    Color colourOf(int car, const char* part) const {
        // object() finds inactive objects too, so the colour of a car that is not on show can be
        // read. The part is looked up below its car because the part names are the same on each
        // car.
        return object("Cars" + std::to_string(car))
            .transform()
            .find(part)
            ->sceneObject()
            .getComponent<engine::MeshRenderer>()
            ->sharedMaterial()
            ->color();
    }
    Color bodyColour(int car) const { return colourOf(car, "Body"); }
    Color glassColour(int car) const { return colourOf(car, "Windows"); }
    // A store without the key counts as holding the default balance, so this also works before
    // anything has been written.
    float balance() const { return store->getFloat(keys::TotalScore, keys::DefaultBalance); }
};

TEST_F(StartScene, AFreshInstallOwnsTheFirstCarAndLevelAndPaintsSwatchOneForNothing) {
    start();
    EXPECT_EQ(balanceLabels(), std::vector<std::string>(4, "10000"));
    // The stored quality is one above the engine's level: stored 1 is level 0, stored 3 is level
    // 2.
    EXPECT_EQ(store->getInt(keys::QualitySettings), 1);
    EXPECT_EQ(engine::QualitySettings::level(), 0);
    EXPECT_EQ(store->getFloat(keys::Sensitivity), 1.0f);
    EXPECT_TRUE(store->hasKey(keys::Level(0)));
    EXPECT_TRUE(open("MainMenu_"));

    tap("PlayButton");
    EXPECT_EQ(shownCars(), std::vector<int>{0});
    EXPECT_TRUE(open("Play_Button"));
    EXPECT_FALSE(open("CarPurchaseButton"));
    EXPECT_TRUE(store->hasKey(keys::Car(0)));
    // Colour keys count from one, locks and palette entries from zero: Color(1), LockButton0 and
    // paint[0] are the same swatch.
    EXPECT_EQ(store->getInt(keys::Color(1)), 1);

    // The paint panel shows swatch 1 free on this very first start: its lock is gone and the
    // tap reaches the swatch, which paints the car its own colour and costs nothing.
    taps({"Customize_Button", "SaprayButton"});
    EXPECT_FALSE(open("LockButton0"));
    EXPECT_TRUE(open("LockButton1"));
    tap("RedButton");
    EXPECT_EQ(balance(), 10000.0f);
    EXPECT_EQ(store->getInt(keys::ColorChange), 1);
    EXPECT_TRUE(same(bodyColour(0), garage().paint[0]));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(StartScene, TheFirstRunQualityComesFromTheWindowsMeasurement) {
    // Has to come before start(): the measurement is used while the store holds no quality yet.
    scenes::setFirstRunQualityLevel(2);
    start();
    EXPECT_EQ(store->getInt(keys::QualitySettings), 3);
    EXPECT_EQ(engine::QualitySettings::level(), 2);
    restart();  // stored now: the measurement is not asked again
    scenes::setFirstRunQualityLevel(0);
    EXPECT_EQ(engine::QualitySettings::level(), 2);
}

struct Purchase {
    const char* what;
    // A function, so the content is read when the test runs and not when GoogleTest builds the
    // list of cases.
    std::function<float()> price;
    std::vector<const char*> open;  // taps that show the buy control
    const char* buy;
    // Holds 1 once the item is bought.
    std::string ownedKey;
    std::vector<std::pair<std::string, int>> prepared;  // store keys written first
};

// StartScene already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in Test a second time.
class Buying : public StartScene, public ::testing::WithParamInterface<Purchase> {};

TEST_P(Buying, WithExactlyThePriceLeavesNothingAndWithLessOpensTheMessageOnly) {
    const Purchase& p = GetParam();
    // Two rounds on one store: for a price of 5000, say, the first starts with 5000 coins and the
    // second with 4999.
    for (const float short_ : {0.0f, 1.0f}) {
        SCOPED_TRACE(short_ > 0 ? "one coin short" : "exactly the price");
        // Forgets the purchase of the round before; otherwise the second round would find the item
        // already owned. The prepared keys and the coins follow, all before start() loads the
        // scene.
        store->deleteAll();
        for (const auto& [key, value] : p.prepared) store->setInt(key, value);
        const float coins = p.price() - short_;
        store->setFloat(keys::TotalScore, coins);
        start();
        for (const char* w : p.open) tap(w);
        // The item must still be locked here, or the tap below would prove nothing about buying.
        ASSERT_TRUE(open(p.buy));
        tap(p.buy);
        if (short_ > 0) {
            EXPECT_TRUE(open("NotEnoughMoney"));
            EXPECT_EQ(balance(), coins);
            // The key may exist with another value; only 1 means owned.
            EXPECT_FALSE(store->hasKey(p.ownedKey) && store->getInt(p.ownedKey) == 1);
            EXPECT_TRUE(open(p.buy));
        } else {
            EXPECT_FALSE(open("NotEnoughMoney"));
            EXPECT_EQ(balance(), 0.0f);
            EXPECT_EQ(store->getInt(p.ownedKey), 1);
            // A balance of zero shows as an empty label, not as "0".
            EXPECT_EQ(balanceLabels(), std::vector<std::string>(4, ""));
            EXPECT_FALSE(open(p.buy));
        }
        EXPECT_EQ(errors(), 0u);
    }
}

// Cars and levels are named by their index, paints and tints by their number from one: "paint 3"
// has price index 2, LockButton2 and Color(3). Level 2 needs level 1 stored as owned beforehand
// and two taps on the next button to reach it.
INSTANTIATE_TEST_SUITE_P(
    ShippedPrices, Buying,
    ::testing::Values(Purchase{"car 1",
                               [] { return static_cast<float>(economy().cars[1]); },
                               {"PlayButton", "NextButton"},
                               "CarPurchaseButton",
                               keys::Car(1),
                               {}},
                      Purchase{"paint 3",
                               [] { return static_cast<float>(economy().paint[2]); },
                               {"PlayButton", "SaprayButton_Garage"},
                               "LockButton2",
                               keys::Color(3),
                               {}},
                      Purchase{"tint 8",
                               [] { return static_cast<float>(economy().tint[7]); },
                               {"PlayButton", "Customize_Button", "SaprayButton"},
                               "LockButtons7",
                               keys::GlassColor(8),
                               {}},
                      Purchase{"level 2 after level 1 was bought",
                               [] { return economy().levels[2]; },
                               {"PlayGButton", "NextLevelButton", "NextLevelButton"},
                               "LevelPurchaseButton",
                               keys::Level(2),
                               {{keys::Level(1), 1}}}),
    [](const ::testing::TestParamInfo<Purchase>& param) {
        // Only letters and digits are kept, as GoogleTest refuses spaces in a name: "paint 3"
        // becomes "paint3".
        std::string name;
        for (const char* c = param.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(StartScene, ATintBoughtInAnEarlierRunIsUsableForNothingAfterARestart) {
    start();
    taps({"PlayButton", "Customize_Button", "SaprayButton", "LockButtons2"});
    // The store is fresh, so the run began with the default 10000, and the tap on the lock took
    // the price of the third tint.
    const float left = 10000.0f - static_cast<float>(economy().tint[2]);
    ASSERT_EQ(balance(), left);

    restart();
    // The new run begins at the main menu with its panels closed, so the way to the tints is
    // tapped again.
    taps({"PlayButton", "Customize_Button", "SaprayButton"});
    EXPECT_FALSE(open("LockButtons2"));
    // The neighbouring lock is still there, so the restart released the bought tint and not the
    // whole row.
    EXPECT_TRUE(open("LockButtons3"));
    tap("GlassMagentaButton");
    EXPECT_EQ(balance(), left);
    EXPECT_TRUE(same(glassColour(0), garage().tint[2]));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(StartScene, PaintStaysOnItsCarWhenBrowsingAndIntoTheLevels) {
    // Car 2 and its second swatch are owned from the start, so the taps below paint without buying
    // anything.
    store->setInt(keys::Car(2), 1);
    store->setInt(keys::Color(2), 1);
    start();
    taps({"PlayButton", "NextButton", "NextButton"});
    ASSERT_EQ(shownCars(), std::vector<int>{2});
    taps({"SaprayButton_Garage", "YellowButton"});
    EXPECT_TRUE(same(bodyColour(2), garage().paint[1]));

    tap("NextButton");
    EXPECT_EQ(shownCars(), std::vector<int>{3});
    // Car 3 was never painted and shows its own colour, the palette entry with its index. Car 2 is
    // off by now, yet its paint must not have changed.
    EXPECT_TRUE(same(bodyColour(3), garage().paint[3]));
    EXPECT_TRUE(same(bodyColour(2), garage().paint[1]));

    // Car 2's material lives for the process: a level copy draws with the same one.
    rt->loadSceneNow(1);
    // White is passed for both colours, yet the body must still have the chosen paint: the call
    // hands back the material car 2 already has and does not recolour it.
    const scenes::CarMaterialPair car2 =
        scenes::CarMaterials::forCar(engine::contentPath(scenes::carFile(2)), "", Color::white(),
                                     Color::white());
    EXPECT_TRUE(same(car2.body->color(), garage().paint[1]));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(StartScene, AStoredCarOutsideTheRosterWrapsAsTheLevelWrapsItWithOneWarning) {
    // One index above the roster and one below it. With five cars, say, 6 wraps to 1 and -1 to 4,
    // the last car.
    for (const int stored : {carCount() + 1, -1}) {
        SCOPED_TRACE(stored);
        // In C++ the remainder keeps the sign of the dividend, so -1 % 5 is -1; adding the count
        // and taking the remainder again gives 4.
        const int wrapped = ((stored % carCount()) + carCount()) % carCount();
        store->deleteAll();
        store->setInt(keys::CurrentCar, stored);
        store->setInt(keys::Car(wrapped), 1);
        // Cleared before start(), so that the count below covers this round's load and browsing
        // and nothing earlier.
        engine::Log::clear();
        start();
        // One step forward and one back must end on the same car. For -1 that car is the last, so
        // the step forward also goes over the end of the roster.
        taps({"PlayButton", "NextButton", "PrevButton"});
        EXPECT_EQ(shownCars(), std::vector<int>{wrapped});
        EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "CurrentCar"), 1u);

        // A level's car chooser over the same roster picks the same car.
        engine::Log::clear();
        // The added scene holds just a chooser with one plain object per roster car, so both sides
        // wrap by the same count.
        rt->scenes().add("Chooser", [] {
            auto& chooser = engine::SceneObject::create("ChoosePlayerCar")
                                .addComponent<game::ChoosePlayerCar>();
            for (int i = 0; i < carCount(); ++i)
                chooser.Cars.emplace_back(&engine::SceneObject::create("Car" + std::to_string(i)));
        });
        // A scene added at run time goes to the end of the list, so its index is the count less
        // one.
        rt->loadSceneNow(rt->scenes().count() - 1);
        EXPECT_EQ(rt->findObjectOfType<game::ChoosePlayerCar>()->chosenIndex(), wrapped);
        EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "CurrentCar"), 1u);
        EXPECT_EQ(errors(), 0u);
    }
}

TEST_F(StartScene, StartingALevelStoresItAndLoadsItsScene) {
    start();
    taps({"PlayGButton", "selectButton"});
    // The start scene is scene 0, so the first level is scene 1. The stored level counts from zero
    // and selectedLevel from one, hence 0 and 1 for the same level.
    EXPECT_EQ(rt->activeSceneIndex(), 1);
    EXPECT_EQ(store->getInt(keys::CurrentLevel), 0);
    EXPECT_EQ(game::selectedLevel, 1);
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
