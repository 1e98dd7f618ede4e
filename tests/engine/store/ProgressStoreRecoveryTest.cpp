#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::ProgressStore;
namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void makeDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The main files moved aside, without their -wal and -shm companions.
std::vector<fs::path> asideFiles(const fs::path& directory) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("progress.db.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class ProgressStoreRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }
    fs::path storeFile() const { return dir.path() / "progress.db"; }

    // Opens the store over the file already there and checks that it was moved aside, logged,
    // and replaced by a working fresh store.
    void expectMovedAsideAndFresh(const std::string& originalBytes) {
        {
            ProgressStore store(dir.path());
            EXPECT_FALSE(store.hasKey("TotalScore_"));
            store.setInt("CurrentCar", 2);
        }
        const std::vector<fs::path> aside = asideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        // Not EXPECT_EQ: a mismatch would print kilobytes of binary.
        EXPECT_TRUE(readFile(aside[0]) == originalBytes)
            << aside[0] << " differs from the original";
        EXPECT_EQ(Log::count(LogLevel::Error, storeFile().string()), 1u);
        EXPECT_EQ(Log::count(LogLevel::Error, aside[0].string()), 1u);

        Log::clear();
        ProgressStore reopened(dir.path());
        EXPECT_EQ(reopened.getInt("CurrentCar"), 2);
        EXPECT_EQ(Log::count(LogLevel::Error), 0u);
    }

    test::TempDirectory dir;
};

TEST_F(ProgressStoreRecoveryTest, GarbageFileIsMovedAsideWithItsJournalFiles) {
    const std::string garbage(5000, '\x5a');
    writeFile(storeFile(), garbage);
    writeFile(dir.path() / "progress.db-wal", "old wal");
    writeFile(dir.path() / "progress.db-shm", "old shm");

    expectMovedAsideAndFresh(garbage);
    const fs::path aside = asideFiles(dir.path()).at(0);
    EXPECT_EQ(readFile(aside.string() + "-wal"), "old wal");
    EXPECT_EQ(readFile(aside.string() + "-shm"), "old shm");
}

TEST_F(ProgressStoreRecoveryTest, DatabaseWithAnotherSchemaIsMovedAside) {
    const char* schemas[] = {
        "CREATE TABLE scores(name TEXT, points INTEGER)",
        "CREATE TABLE progress(key TEXT PRIMARY KEY, value)",
        "CREATE TABLE progress(key TEXT PRIMARY KEY, type TEXT NOT NULL, value, extra)",
        "CREATE TABLE progress(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
        "CREATE TABLE other(x)",
    };
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        for (const fs::path& old : asideFiles(dir.path())) fs::remove(old);
        fs::remove(storeFile());
        Log::clear();
        makeDatabase(storeFile(), schema);
        expectMovedAsideAndFresh(readFile(storeFile()));
    }
}

TEST_F(ProgressStoreRecoveryTest, SecondBrokenFileNeverOverwritesTheFirst) {
    writeFile(storeFile(), "first broken file, long enough to be read as a header........");
    { ProgressStore store(dir.path()); }
    writeFile(storeFile(), "second broken file, long enough to be read as a header.......");
    { ProgressStore store(dir.path()); }

    std::vector<std::string> contents;
    for (const fs::path& aside : asideFiles(dir.path())) contents.push_back(readFile(aside));
    std::sort(contents.begin(), contents.end());
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_TRUE(contents[0].starts_with("first"));
    EXPECT_TRUE(contents[1].starts_with("second"));
}

// The store holds its file while open; a second opener must fail cleanly and must not take
// the locked file for a broken one.
TEST_F(ProgressStoreRecoveryTest, StoreThatIsAlreadyOpenIsAnErrorNotABrokenFile) {
    auto first = std::make_unique<ProgressStore>(dir.path());
    first->setInt("CurrentCar", 4);
    try {
        ProgressStore second(dir.path());
        FAIL() << "opened the same store twice";
    } catch (const engine::StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("already open"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    first.reset();
    EXPECT_EQ(ProgressStore(dir.path()).getInt("CurrentCar"), 4);
}

TEST_F(ProgressStoreRecoveryTest, DirectoryThatCannotBeCreatedIsAClearError) {
    writeFile(dir.path() / "plain-file", "x");
    const fs::path impossible = dir.path() / "plain-file" / "data";
    try {
        ProgressStore store(impossible);
        FAIL() << "opened a store under a regular file";
    } catch (const engine::StoreError& error) {
        EXPECT_NE(std::string(error.what()).find(impossible.string()), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(readFile(dir.path() / "plain-file"), "x");
}

}  // namespace
