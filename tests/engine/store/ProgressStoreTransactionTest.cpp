// Writes that belong together (a buy's debit and item) are kept together or not at all: after a
// kill, a failed write or an error part-way through.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::ProgressStore;

// Runs `body` in a forked child over the store in `directory` and returns its wait status.
int inChild(const std::filesystem::path& directory,
            const std::function<void(ProgressStore&)>& body) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            ProgressStore store(directory);
            body(store);
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

void buy(ProgressStore& store) {
    store.setFloat("TotalScore_", store.getFloat("TotalScore_", 10000.0f) - 4000.0f);
    store.setInt("Car1", 1);
}

TEST(ProgressStoreTransaction, AKillBeforeTheCommitKeepsNoneOfTheOperationAndAfterItAll) {
    test::TempDirectory dir;
    const int killedInside = inChild(dir.path(), [](ProgressStore& store) {
        store.setInt("CurrentCar", 2);  // committed before the operation begins
        ProgressStore::Transaction transaction(store);
        buy(store);
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(killedInside));
    {
        ProgressStore store(dir.path());
        EXPECT_EQ(store.getInt("CurrentCar"), 2);
        EXPECT_EQ(store.getFloat("TotalScore_", 10000.0f), 10000.0f);
        EXPECT_FALSE(store.hasKey("Car1"));
    }
    const int killedAfter = inChild(dir.path(), [](ProgressStore& store) {
        if (!store.atomically([&] { buy(store); })) _exit(3);
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(killedAfter)) << "status " << killedAfter;
    ProgressStore store(dir.path());
    EXPECT_EQ(store.getFloat("TotalScore_"), 6000.0f);
    EXPECT_TRUE(store.hasKey("Car1"));
}

TEST(ProgressStoreTransaction, AnErrorOutOfTheOperationUndoesItsWritesAndGoesOnToTheCaller) {
    test::TempDirectory dir;
    ProgressStore store(dir.path());
    store.setFloat("TotalScore_", 5000.0f);
    Log::clear();
    EXPECT_THROW(store.atomically([&] {
        buy(store);
        EXPECT_TRUE(store.hasKey("Car1"));  // the operation reads its own writes
        throw std::runtime_error("missing reference");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.getFloat("TotalScore_"), 5000.0f);
    EXPECT_FALSE(store.hasKey("Car1"));
    EXPECT_EQ(Log::count(LogLevel::Error, "operation that ended with an error was rolled back"),
              1u);

    // The store goes on as usual.
    store.setInt("Car2", 1);
    EXPECT_TRUE(store.hasKey("Car2"));
}

// A full disk, as a file-size limit. A write too big for the page cache fails at once: it takes
// the earlier writes of its operation with it, and the later ones are refused instead of being
// kept on their own. A smaller one fails only at the commit, which then keeps nothing.
TEST(ProgressStoreTransaction, AFailedWriteRollsBackTheWholeOperation) {
    test::TempDirectory dir;
    const int status = inChild(dir.path(), [](ProgressStore& store) {
        signal(SIGXFSZ, SIG_IGN);
        store.setFloat("TotalScore_", 5000.0f);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(64);
        int failures = 0;
        for (const std::size_t noteBytes : {std::size_t{8} << 20, std::size_t{256} << 10}) {
            Log::clear();
            const bool kept = store.atomically([&] {
                store.setFloat("TotalScore_", 1000.0f);
                store.setString("Note", std::string(noteBytes, 'x'));
                store.setInt("Car1", 1);
            });
            if (kept) failures |= 1;
            if (Log::count(LogLevel::Error, "rolled back after a failed write") != 1) failures |= 2;
            if (store.getFloat("TotalScore_") != 5000.0f || store.hasKey("Car1")) failures |= 4;
            if (noteBytes > (1 << 20) && Log::count(LogLevel::Error, "could not write 'Car1'") != 1)
                failures |= 8;
        }
        store.setInt("After", 1);  // a later write is stored as usual
        _exit(failures);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: reported kept, 2: no rollback line, 4: partly kept, 8: later write not refused";

    ProgressStore store(dir.path());
    EXPECT_EQ(store.getFloat("TotalScore_"), 5000.0f);
    EXPECT_FALSE(store.hasKey("Note"));
    EXPECT_FALSE(store.hasKey("Car1"));
    EXPECT_EQ(store.getInt("After"), 1);
}

TEST(ProgressStoreTransaction, AnInnerOperationIsAPartOfTheOuterOne) {
    test::TempDirectory dir;
    ProgressStore store(dir.path());
    // An inner rollback undoes its own writes only.
    EXPECT_TRUE(store.atomically([&] {
        store.setInt("Car1", 1);
        EXPECT_THROW(store.atomically([&] {
            store.setInt("Car2", 1);
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
        store.setInt("Car3", 1);
    }));
    EXPECT_TRUE(store.hasKey("Car1"));
    EXPECT_FALSE(store.hasKey("Car2"));
    EXPECT_TRUE(store.hasKey("Car3"));

    // What an inner operation kept goes when the outer one is rolled back.
    {
        ProgressStore::Transaction outer(store);
        EXPECT_TRUE(store.atomically([&] { store.setInt("Car4", 1); }));
    }
    EXPECT_FALSE(store.hasKey("Car4"));
}

// save() inside an operation would checkpoint half of it, or fail on the open transaction.
TEST(ProgressStoreTransaction, ASaveInsideAnOperationWaitsForItsCommit) {
    test::TempDirectory dir;
    test::TempDirectory copy;
    ProgressStore store(dir.path());
    Log::clear();
    store.atomically([&] {
        store.setFloat("TotalScore_", 15000.0f);
        store.save();
        store.setInt("Car5", 1);
    });
    EXPECT_EQ(Log::count(LogLevel::Error), 0u);
    std::filesystem::copy_file(store.filePath(), copy.path() / "progress.db");
    ProgressStore copied(copy.path());
    EXPECT_EQ(copied.getFloat("TotalScore_"), 15000.0f);
    EXPECT_TRUE(copied.hasKey("Car5"));
}

}  // namespace
