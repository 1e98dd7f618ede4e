/*
 * Checks how an index kept in the progress store is brought into a list of a given length, and how
 * often that is logged. The fixture opens a store in a temporary directory and makes it current;
 * tests write raw numbers to it, read them through the index and count warnings by text.
 */
#include "game/progress/StoredIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::ProgressStore;

class StoredIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<ProgressStore>(dir.path());
        ProgressStore::setCurrent(store.get());
        Log::clear();
    }
    test::TempDirectory dir;
    std::unique_ptr<ProgressStore> store;
};

TEST_F(StoredIndexTest, WrapsIntoTheListWithOneWarningPerValue) {
    struct Case {
        std::optional<int> stored;
        int count;
        int read;
        bool warns;
    };
    // Out-of-range values wrap as a floored remainder: 12 in a list of 11 gives 1, and −12 leaves
    // −1, which becomes 10. An empty list reads 0 without a warning.
    const Case cases[] = {
        {std::nullopt, 3, 0, false}, {2, 3, 2, false},    {3, 3, 0, true},  {12, 11, 1, true},
        {-1, 11, 10, true},          {-12, 11, 10, true}, {5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-999));
        if (c.stored) {
            store->setInt("CurrentCar", *c.stored);
        } else {
            // The rows share one store, so the key is removed rather than left holding another
            // row's number.
            store->deleteKey("CurrentCar");
        }
        Log::clear();
        game::StoredIndex index("CurrentCar", "Garage");
        EXPECT_EQ(index.read(c.count), c.read);
        EXPECT_EQ(index.read(c.count), c.read);  // read again: no second warning
        EXPECT_EQ(Log::count(LogLevel::Warning, "Garage: stored \"CurrentCar\""),
                  c.warns ? 1u : 0u);
    }
}

TEST_F(StoredIndexTest, ANewOutOfRangeValueIsWarnedAboutAgain) {
    game::StoredIndex index("CurrentLevel", "Levels");
    store->setInt("CurrentLevel", 9);
    EXPECT_EQ(index.read(7), 2);
    store->setInt("CurrentLevel", -2);
    EXPECT_EQ(index.read(7), 5);
    EXPECT_EQ(index.read(7), 5);
    EXPECT_EQ(Log::count(LogLevel::Warning, "\"CurrentLevel\""), 2u);
}

}  // namespace
