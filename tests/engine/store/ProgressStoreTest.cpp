/*
 * Checks that values written to a key-value store come back with their types after the store is
 * closed and reopened over the same directory. Each fixture test owns a temporary directory, and
 * open() builds a new store over it, so ending one store's life and opening another plays the part
 * of a restart. The log is shared by the whole process, so its counts are part of the results and
 * have to start from zero in each test. The data directory test stands apart: it needs no store,
 * only environment variables that are put back after each case.
 */
#include "engine/store/ProgressStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::ProgressStore;

class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }
    // Callers that reopen end the first store's life by a scope or reset() beforehand, so the
    // second can only read what reached the disk.
    std::unique_ptr<ProgressStore> open() { return std::make_unique<ProgressStore>(dir.path()); }

    // Test locals are destroyed before fixture members, so the directory outlives the stores
    // opened in it.
    test::TempDirectory dir;
};

TEST_F(ProgressStoreTest, ValuesOfEachTypeSurviveReopening) {
    // The quote would end a string literal if the key were pasted into SQL text; reading the value
    // back shows that the key is handled as plain data.
    const std::string hostileKey = "x'); DROP TABLE progress; --";
    {
        auto store = open();
        EXPECT_EQ(store->filePath(), dir.path() / "progress.db");
        store->setInt("CurrentCar", 7);
        store->setInt("Min", std::numeric_limits<int>::min());
        store->setFloat("TotalScore_", 12345.5f);
        store->setFloat("Sensitivity", 0.1f);  // not exact in binary: must come back bit-equal
        store->setString("tutorial", "show");
        store->setString("Empty", "");
        store->setString(hostileKey, "still data");
        store->setInt("CurrentCar", 3);  // overwrite
    }
    auto store = open();
    EXPECT_EQ(store->getInt("CurrentCar"), 3);
    EXPECT_EQ(store->getInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getFloat("TotalScore_"), 12345.5f);
    EXPECT_EQ(store->getFloat("Sensitivity"), 0.1f);
    EXPECT_EQ(store->getString("tutorial"), "show");
    EXPECT_TRUE(store->hasKey("Empty"));
    // The default differs from the stored value, so an empty string that was stored can be told
    // from an absent key.
    EXPECT_EQ(store->getString("Empty", "default"), "");
    EXPECT_EQ(store->getString(hostileKey), "still data");
    // The log is not cleared between the two stores, so this covers the writes, the reopening and
    // the reads.
    EXPECT_EQ(Log::count(LogLevel::Error) + Log::count(LogLevel::Warning), 0u);
}

TEST_F(ProgressStoreTest, AbsentKeysGiveTheCallersDefault) {
    auto store = open();
    EXPECT_FALSE(store->hasKey("audio"));
    EXPECT_EQ(store->getInt("audio"), 0);
    EXPECT_EQ(store->getInt("audio", 1), 1);
    EXPECT_EQ(store->getFloat("TotalScore_", 10000.0f), 10000.0f);
    EXPECT_EQ(store->getString("startCount", "none"), "none");
    // An absent key is an ordinary case and stays silent, unlike a key of the wrong type.
    EXPECT_EQ(Log::count(LogLevel::Warning), 0u);
}

TEST_F(ProgressStoreTest, WrongTypeReadsAsDefaultWithAWarning) {
    auto store = open();
    store->setString("tutorial", "show");
    // Zero is stored on purpose: reading it as a float with default 2.5 must give 2.5, so a
    // conversion to 0.0 would show.
    store->setInt("Car3", 0);
    store->setFloat("TotalScore_", 50.0f);

    EXPECT_EQ(store->getInt("tutorial", 5), 5);
    EXPECT_EQ(Log::count(LogLevel::Warning, "'tutorial' is stored as string, read as int"), 1u);
    EXPECT_EQ(store->getFloat("Car3", 2.5f), 2.5f);
    EXPECT_EQ(Log::count(LogLevel::Warning, "'Car3' is stored as int, read as float"), 1u);
    EXPECT_EQ(store->getString("TotalScore_", "d"), "d");
    EXPECT_EQ(Log::count(LogLevel::Warning, "'TotalScore_' is stored as float, read as string"),
              1u);

    // The key still exists, and writing another type replaces the old one.
    EXPECT_TRUE(store->hasKey("tutorial"));
    store->setInt("tutorial", 9);
    EXPECT_EQ(store->getInt("tutorial"), 9);
}

TEST_F(ProgressStoreTest, NonFiniteFloatsAreRefusedAndNotStored) {
    auto store = open();
    store->setFloat("Sensitivity", 0.5f);
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        // Cleared in each round so that the expected count stays 1; otherwise the third value
        // would find 3 lines for each key.
        Log::clear();
        store->setFloat("Sensitivity", bad);
        // Two keys cover both outcomes of a refusal: Sensitivity keeps its earlier 0.5, and Fresh
        // must not come into being.
        store->setFloat("Fresh", bad);
        EXPECT_EQ(Log::count(LogLevel::Error, "'Sensitivity'"), 1u) << bad;
        EXPECT_EQ(Log::count(LogLevel::Error, "'Fresh'"), 1u) << bad;
    }
    // Assigning open() directly would build the new store while the old one still existed.
    store.reset();
    store = open();
    EXPECT_EQ(store->getFloat("Sensitivity"), 0.5f);
    EXPECT_FALSE(store->hasKey("Fresh"));
}

TEST_F(ProgressStoreTest, DeletionsAreCommittedToo) {
    {
        auto store = open();
        for (const char* key : {"Car0", "Car1", "level0", "Color1"}) store->setInt(key, 1);
        store->deleteKey("Car1");
        // Deleting a key that was never written is allowed: the error count at the end must still
        // be zero.
        store->deleteKey("NeverWritten");
    }
    {
        auto store = open();
        EXPECT_TRUE(store->hasKey("Car0"));
        EXPECT_FALSE(store->hasKey("Car1"));
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("Car0"));
    }
    auto store = open();
    for (const char* key : {"Car0", "level0", "Color1"}) EXPECT_FALSE(store->hasKey(key)) << key;
    store->setInt("Car0", 1);  // usable after a reset
    EXPECT_TRUE(store->hasKey("Car0"));
    EXPECT_EQ(Log::count(LogLevel::Error), 0u);
}

// After save() the main file alone holds everything: nothing is left only in the WAL.
TEST_F(ProgressStoreTest, SaveMovesEveryWriteIntoTheMainFile) {
    test::TempDirectory copy;
    auto store = open();
    store->setFloat("TotalScore_", 15000.0f);
    store->setString("CountingPlay", "Shown");
    store->save();
    // The store is still open here, so nothing its destructor does can help the copy; only save()
    // can have moved the data.
    std::filesystem::copy_file(store->filePath(), copy.path() / "progress.db");

    ProgressStore copied(copy.path());
    EXPECT_EQ(copied.getFloat("TotalScore_"), 15000.0f);
    EXPECT_TRUE(copied.hasKey("CountingPlay"));
    EXPECT_EQ(Log::count(LogLevel::Error), 0u);
}

TEST_F(ProgressStoreTest, CurrentStoreIsInstalledAndClearedByItsDestructor) {
    // The current store is process-wide, so the test sets its own starting point.
    ProgressStore::setCurrent(nullptr);
    EXPECT_FALSE(ProgressStore::hasCurrent());
    EXPECT_THROW(
        {
            try {
                ProgressStore::current();
            } catch (const engine::StoreError& error) {
                // The message is checked here and the error thrown again, because EXPECT_THROW
                // sees only its type.
                EXPECT_STREQ(error.what(), "no progress store is open");
                throw;
            }
        },
        engine::StoreError);

    auto store = open();
    // Only a raw pointer is handed over; the unique_ptr still owns the store, and its reset()
    // below must clear the pointer.
    ProgressStore::setCurrent(store.get());
    EXPECT_EQ(&ProgressStore::current(), store.get());
    store.reset();
    EXPECT_FALSE(ProgressStore::hasCurrent());
}

// Sets and restores environment variables for one scope.
class ScopedEnvironment {
public:
    // A null value unsets the variable. The old value is copied into a string first, because the
    // pointer from getenv may not survive a later change.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Newest first, so a name set twice ends at its first value: with a, then b, then c, the
        // saved values are a and b, and a is restored last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DefaultDataDirectory, ExplicitThenXdgThenHome) {
    struct Case {
        const char* explicitDir;
        const char* xdg;
        const char* expected;
    };
    // An explicit directory is used as it is, while the other two bases get a subdirectory. An
    // empty explicit value counts as unset, and a relative XDG path is passed over in favour of
    // HOME.
    const Case cases[] = {
        {"/srv/data", "/xdg", "/srv/data"},
        {nullptr, "/xdg", "/xdg/sideslip"},
        {"", "/xdg", "/xdg/sideslip"},
        {nullptr, "relative/xdg", "/home/player/.local/share/sideslip"},
        {nullptr, nullptr, "/home/player/.local/share/sideslip"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        environment.set("HOME", "/home/player");
        environment.set("SIDESLIP_DATA_DIR", c.explicitDir);
        environment.set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::defaultDataDirectory(), std::filesystem::path(c.expected))
            << (c.explicitDir ? c.explicitDir : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

}  // namespace
