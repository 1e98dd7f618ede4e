#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        // Only the missing CHECK, the collation or the rowid tell these from the store's table.
        "CREATE TABLE progress(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
        "CREATE TABLE progress(key TEXT PRIMARY KEY COLLATE NOCASE, type TEXT NOT NULL CHECK "
        "(type IN ('int','float','string')), value)",
        "CREATE TABLE progress(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
        "('int','float','string')), value) WITHOUT ROWID",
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

// A sound store holding a few keys, written through the store itself and closed cleanly.
void writeSoundStore(const fs::path& directory) {
    ProgressStore store(directory);
    store.setFloat("TotalScore_", 12345.0f);
    store.setInt("CurrentCar", 3);
    store.setString("tutorial", "show");
    store.save();
}

void patchBytes(const fs::path& file, std::streamoff offset, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One byte of the header used to make every launch fail while the file stayed where it was:
// whatever SQLite answers about the file's content makes it a broken file.
TEST_F(ProgressStoreRecoveryTest, AHeaderSQLiteCannotUseIsMovedAside) {
    struct Case {
        const char* what;
        std::streamoff offset;
        std::string bytes;
    };
    const Case cases[] = {
        {"schema format number 9", 44, std::string("\0\0\0\x09", 4)},  // "unsupported file format"
        {"write version 3", 19, "\x03"},
        {"write version 3, which SQLite opens read-only", 18, "\x03"},
        {"page size 3", 16, std::string("\0\x03", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        Log::clear();
        writeSoundStore(dir.path());
        patchBytes(storeFile(), c.offset, c.bytes);
        expectMovedAsideAndFresh(readFile(storeFile()));
    }
}

// Builds a store whose key index lacks every row: the index's pages are swapped with those of
// an empty index and the table that owned them is dropped, so every page is accounted for and
// the quick check passes; a read by key then finds nothing and quietly gives the default.
int rootPage(const fs::path& path, const std::string& name) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       ("SELECT rootpage FROM sqlite_schema WHERE name = '" + name + "'").c_str(),
                       -1, &query, nullptr);
    const int page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
}

void makeStoreWithRowsMissingFromTheIndex(const fs::path& path) {
    makeDatabase(path,
                 "CREATE TABLE progress(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                 "('int','float','string')), value);"
                 "INSERT INTO progress VALUES ('TotalScore_', 'float', 12345.0), "
                 "('CurrentCar', 'int', 3);"
                 "CREATE TABLE spare(key TEXT PRIMARY KEY);");
    const int keys = rootPage(path, "sqlite_autoindex_progress_1");
    const int empty = rootPage(path, "sqlite_autoindex_spare_1");
    const std::string swap =
        "PRAGMA writable_schema=ON;"
        "UPDATE sqlite_schema SET rootpage = " +
        std::to_string(empty) +
        " WHERE name = 'sqlite_autoindex_progress_1';"
        "UPDATE sqlite_schema SET rootpage = " +
        std::to_string(keys) + " WHERE name = 'sqlite_autoindex_spare_1';";
    makeDatabase(path, swap.c_str());
    makeDatabase(path, "DROP TABLE spare");
}

TEST_F(ProgressStoreRecoveryTest, RowsMissingFromTheKeyIndexAreFoundAndTheFileMovedAside) {
    makeStoreWithRowsMissingFromTheIndex(storeFile());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    expectMovedAsideAndFresh(readFile(storeFile()));
    EXPECT_EQ(Log::count(LogLevel::Error, "missing from index"), 0u);  // the fresh store is sound
}

// Opening a FIFO for reading used to wait for a writer for ever, and SQLite reads a FIFO put in
// the place of its WAL or journal the same way.
TEST_F(ProgressStoreRecoveryTest, SomethingOtherThanAFileIsAClearErrorAndLeftAlone) {
    struct Case {
        const char* name;
        bool directory;
        const char* expected;
    };
    const Case cases[] = {
        {"progress.db", true, "progress.db': it is a directory"},
        {"progress.db", false, "progress.db': it is a named pipe (FIFO)"},
        {"progress.db-wal", false, "its journal '"},
        {"progress.db-wal", true, "-wal' is a directory"},
        {"progress.db-journal", false, "-journal' is a named pipe (FIFO)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.directory ? " directory" : " FIFO"));
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        if (std::string_view(c.name) != "progress.db") writeSoundStore(dir.path());
        const fs::path odd = dir.path() / c.name;
        if (c.directory) {
            fs::create_directory(odd);
            writeFile(odd / "keep.txt", "mine");
        } else {
            ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
        }
        try {
            ProgressStore store(dir.path());
            FAIL() << "opened the store";
        } catch (const engine::StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
        if (c.directory) {
            EXPECT_EQ(readFile(odd / "keep.txt"), "mine");
        } else {
            EXPECT_TRUE(fs::is_fifo(odd));
        }
        EXPECT_TRUE(asideFiles(dir.path()).empty());
    }
}

// The store only ever writes rows that read back as their type says. A row that does not came
// from outside the game; reading it gave a default (a float stored as text read as 0) that the
// next write put over what the file held.
TEST_F(ProgressStoreRecoveryTest, ARowThatDoesNotReadBackAsItsTypeSaysMakesABadFile) {
    const char* edits[] = {
        "UPDATE progress SET value = 9e999 WHERE key = 'TotalScore_'",
        "UPDATE progress SET value = -1e300 WHERE key = 'TotalScore_'",
        "UPDATE progress SET value = '5000' WHERE key = 'TotalScore_'",
        "UPDATE progress SET value = NULL WHERE key = 'TotalScore_'",
        "UPDATE progress SET value = 3.5 WHERE key = 'CurrentCar'",
        "UPDATE progress SET value = 1099511627776 WHERE key = 'CurrentCar'",
        "UPDATE progress SET value = '3' WHERE key = 'CurrentCar'",
        "UPDATE progress SET value = 7 WHERE key = 'tutorial'",
        "UPDATE progress SET value = x'73686f77' WHERE key = 'tutorial'",
        "INSERT INTO progress VALUES (x'43617233', 'int', 1)",
        "INSERT INTO progress VALUES (NULL, 'int', 1)",
        "PRAGMA ignore_check_constraints = ON; INSERT INTO progress VALUES ('Car4', 'bool', 1)",
    };
    for (const char* edit : edits) {
        SCOPED_TRACE(edit);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        Log::clear();
        writeSoundStore(dir.path());
        makeDatabase(storeFile(), edit);
        expectMovedAsideAndFresh(readFile(storeFile()));
    }
}

// A file that fails its checks used to be checkpointed when its connection closed, so the copy
// kept aside was no longer the file that was found, and its WAL was gone.
TEST_F(ProgressStoreRecoveryTest, ABadFileIsKeptAsideWithItsWriteAheadLogAsTheyWere) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points);"
                           "INSERT INTO scores VALUES ('lap', 61.5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string wal = readFile(dir.path() / "progress.db-wal");
    ASSERT_FALSE(wal.empty());

    expectMovedAsideAndFresh(readFile(storeFile()));
    EXPECT_TRUE(readFile(asideFiles(dir.path()).at(0).string() + "-wal") == wal);
}

// SQLite opened it read-only, so the store looked sound and refused every write.
TEST_F(ProgressStoreRecoveryTest, AStoreFileThatMayNotBeWrittenIsAClearErrorAndLeftAlone) {
    writeSoundStore(dir.path());
    const std::string before = readFile(storeFile());
    fs::permissions(storeFile(), fs::perms::owner_read);
    // Permissions do not bind root: a test run as root tries it as nobody.
    constexpr uid_t nobody = 65534;
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(dir.path().c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(storeFile().c_str(), nobody, nobody), 0);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
        try {
            ProgressStore store(dir.path());
            _exit(1);
        } catch (const engine::StoreError& error) {
            _exit(std::string(error.what()).find("may not be written") != std::string::npos ? 0
                                                                                            : 2);
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: another error, 3: could not leave root";
    EXPECT_TRUE(readFile(storeFile()) == before);
    EXPECT_TRUE(asideFiles(dir.path()).empty());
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
