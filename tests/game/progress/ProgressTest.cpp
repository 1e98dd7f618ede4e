/*
 * Checks the balance and unlock queries against a real store in a temporary directory, and the key
 * texts they rely on. The queries take no store argument, so the fixture makes its store the
 * current one before each test.
 */
#include "game/progress/Progress.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::ProgressStore;
namespace keys = game::keys;

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<ProgressStore>(dir.path());
        ProgressStore::setCurrent(store.get());
    }

    // Declared before the store so that it is destroyed after it.
    test::TempDirectory dir;
    std::unique_ptr<ProgressStore> store;
};

TEST_F(ProgressTest, FreshInstallShowsTheDefaultBalanceWithoutWritingIt) {
    EXPECT_EQ(game::balance(), 10000.0f);
    // Has to come after the balance was read and before it is set, to show that reading alone
    // stores nothing.
    EXPECT_FALSE(store->hasKey(keys::TotalScore));

    game::setBalance(game::balance() - 2500.0f);
    store.reset();  // the store holds its file for its lifetime
    store = std::make_unique<ProgressStore>(dir.path());
    ProgressStore::setCurrent(store.get());
    EXPECT_EQ(game::balance(), 7500.0f);
    // The key is spelt out here, so a change to the constant's text, which would lose saved
    // balances, fails the test.
    EXPECT_EQ(store->getFloat("TotalScore_"), 7500.0f);
}

TEST_F(ProgressTest, EachFamilyUsesItsOwnUnlockTest) {
    // By value, only 1 unlocks: 2 and a missing key do not. By existence, a stored 0 is enough, as
    // for car 3.
    store->setInt(keys::Color(3), 2);
    store->setInt(keys::Color(1), 1);
    store->setInt(keys::Car(3), 0);
    store->setString(keys::Tutorial, keys::TutorialMarker);

    EXPECT_FALSE(game::isUnlockedByValue(keys::Color(3)));
    EXPECT_TRUE(game::isUnlockedByValue(keys::Color(1)));
    EXPECT_FALSE(game::isUnlockedByValue(keys::GlassColor(1)));
    EXPECT_TRUE(game::isUnlockedByExistence(keys::Car(3)));
    EXPECT_FALSE(game::isUnlockedByExistence(keys::Car(4)));
    EXPECT_TRUE(game::isUnlockedByExistence(keys::Tutorial));
}

TEST(ProgressKeys, IndexedFamiliesAppendThePlainDecimalIndex) {
    EXPECT_EQ(keys::Car(3), "Car3");
    EXPECT_EQ(keys::Car(10), "Car10");
    EXPECT_EQ(keys::Color(8), "Color8");
    EXPECT_EQ(keys::GlassColor(1), "glassColor1");
    EXPECT_EQ(keys::Level(0), "level0");
}

}  // namespace
