/*
 * Checks what ProgressStore keeps when its process is killed or a write is refused. A forked child
 * does the writing, and the parent opens the same directory once waitpid has confirmed the child
 * is gone, because a store still held open refuses a second opener. The killed child reports
 * progress through a pipe; the other one reports through its exit status. The children's own way
 * out is _exit, which skips the destructors and exit handlers copied from the parent.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::ProgressStore;

std::string writeKey(int i) {
    return "Write" + std::to_string(i);
}

// Runs in the forked child: writes until killed and tells the parent after each write returns.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& directory, int acknowledge) {
    try {
        ProgressStore store(directory);
        for (int i = 0; i < 1'000'000; ++i) {
            store.setInt(writeKey(i), i);
            store.setFloat("Latest", static_cast<float>(i));
            // Sent only after both sets have returned, so receiving i means that Write i and a
            // Latest of i were both acknowledged.
            if (write(acknowledge, &i, sizeof i) != sizeof i) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
    _exit(0);
}

TEST(ProgressStoreDurability, KilledWriterLosesNoAcknowledgedWrite) {
    test::TempDirectory dir;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        writeUntilKilled(dir.path(), pipeEnds[1]);
    }
    // While the parent held a write end, read would not see the end of the pipe after the child's
    // death, and the loop below would hang.
    close(pipeEnds[1]);

    int lastAcknowledged = -1;
    int received = 0;
    while (read(pipeEnds[0], &received, sizeof received) == sizeof received) {
        lastAcknowledged = received;
        // Reading goes on after the kill, since numbers already in the pipe were acknowledged too;
        // the last one may therefore be above 300.
        if (lastAcknowledged == 300) kill(child, SIGKILL);
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own, status " << status;
    ASSERT_GE(lastAcknowledged, 300);

    ProgressStore store(dir.path());
    // The child may have stored a later value and died before reporting it, so more than the last
    // acknowledged number is fine.
    EXPECT_GE(store.getFloat("Latest", -1.0f), static_cast<float>(lastAcknowledged));
    int missing = 0;
    for (int i = 0; i <= lastAcknowledged; ++i) {
        // No key is written with -1, so that default marks a lost one.
        if (store.getInt(writeKey(i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << lastAcknowledged + 1 << " acknowledged writes";
}

// Runs in the forked child under a file-size limit that the big write exceeds, the way a full
// disk would refuse it. Exits with a bit set for each expectation that failed.
[[noreturn]] void writePastFileSizeLimit(const std::filesystem::path& directory) {
    signal(SIGXFSZ, SIG_IGN);  // make the kernel fail the write instead of killing us
    ProgressStore store(directory);
    store.setString("Note", "small");
    // The limit is 64 KiB and the big value 1 MiB. It is set after the store is open and holds
    // "small", so those steps are not affected.
    const rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(64);
    Log::clear();
    store.setString("Note", std::string(1 << 20, 'x'));
    int failures = 0;
    if (Log::count(LogLevel::Error, "could not write 'Note'") != 1) failures |= 1;
    if (store.getString("Note") != "small") failures |= 2;
    // A small write must still succeed after the refused one.
    store.setInt("After", 1);
    if (store.getInt("After") != 1) failures |= 4;
    // The bits add up: a status of 5 means that no single error was logged and that the later
    // write failed.
    _exit(failures);
}

TEST(ProgressStoreDurability, RefusedWriteIsLoggedAndKeepsThePreviousValue) {
    test::TempDirectory dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) writePastFileSizeLimit(dir.path());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error logged, 2: value changed, 4: store unusable";

    ProgressStore store(dir.path());
    // Reads from a freshly opened store, so this checks what reached the disk and not just what
    // the child's open store answered.
    EXPECT_EQ(store.getString("Note"), "small");
    EXPECT_EQ(store.getInt("After"), 1);
}

}  // namespace
