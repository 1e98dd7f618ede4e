// The system opener is started without a shell: a stub "xdg-open" first on PATH records the
// arguments it was given, byte for byte.
#include "engine/platform/SystemOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::SystemOpener;

// A stub opener on PATH. Each run waits until released, then writes its argument count and
// its arguments (each ended by NUL) to argv.<pid> beside itself.
class StubOpener : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path stub = dir.path() / "xdg-open";
        std::ofstream(stub) << "#!/bin/sh\n"
                               "d=$(dirname \"$0\")\n"
                               "while [ ! -e \"$d/go\" ]; do sleep 0.01; done\n"
                               "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' "
                               "\"$a\"; done; } > \"$d/argv.$$.tmp\"\n"
                               "mv \"$d/argv.$$.tmp\" \"$d/argv.$$\"\n";
        fs::permissions(stub, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    void release() { std::ofstream(dir.path() / "go"); }

    // The recorded runs once `count` have finished (waits for the stubs, at most ~10 s).
    std::vector<std::vector<std::string>> recordedRuns(std::size_t count) {
        std::vector<std::vector<std::string>> runs;
        for (int wait = 0; wait < 1000; ++wait) {
            runs.clear();
            for (const auto& entry : fs::directory_iterator(dir.path())) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("argv.", 0) != 0 || name.ends_with(".tmp")) continue;
                std::ifstream in(entry.path(), std::ios::binary);
                const std::string text{std::istreambuf_iterator<char>(in), {}};
                const auto newline = text.find('\n');
                std::vector<std::string> run{text.substr(0, newline)};  // argc first
                std::string rest = text.substr(newline + 1);
                for (std::size_t at = 0, end; (end = rest.find('\0', at)) != std::string::npos;
                     at = end + 1)
                    run.push_back(rest.substr(at, end - at));
                runs.push_back(run);
            }
            if (runs.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return runs;
    }

    // The one argument of each of `count` recorded runs, sorted; a run with another number of
    // arguments fails the test.
    std::vector<std::string> soleArguments(std::size_t count) {
        std::vector<std::string> arguments;
        for (const auto& run : recordedRuns(count)) {
            EXPECT_EQ(run.size(), 2u);
            EXPECT_EQ(run[0], "1");  // exactly one argument
            if (run.size() == 2) arguments.push_back(run[1]);
        }
        std::sort(arguments.begin(), arguments.end());
        return arguments;
    }

    test::TempDirectory dir;
    std::string oldPath;
};

TEST_F(StubOpener, TheAddressReachesTheOpenerVerbatimAsItsOnlyArgumentWithoutWaitingForIt) {
    const std::vector<std::string> addresses = {
        "https://example.org/a?q=$(touch${IFS}/tmp/sideslip-pwned)",
        "https://example.org/`id`",
        "https://example.org/x;rm -rf ~",
        "https://example.org/'single' \"double\"",
        "https://example.org/with spaces/and  more",
    };
    SystemOpener opener;
    // Each stub waits to be released: these calls return only because nobody waits for it.
    for (const std::string& a : addresses) EXPECT_TRUE(opener.open(a));
    EXPECT_EQ(opener.running(), addresses.size());
    release();

    std::vector<std::string> expected = addresses;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(soleArguments(addresses.size()), expected);
    EXPECT_FALSE(fs::exists("/tmp/sideslip-pwned"));

    for (int wait = 0; wait < 1000 && opener.running() > 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        opener.reapFinished();
    }
    EXPECT_EQ(opener.running(), 0u);
}

TEST_F(StubOpener, AWindowedRunHandsAddressesToTheSystemOpenerAndReapsItAtTheEndOfAFrame) {
    engine::Runtime rt;
    Application::useSystemOpener();
    release();
    EXPECT_TRUE(Application::openAddress("https://example.org/more games"));
    ASSERT_EQ(recordedRuns(1).size(), 1u);
    // No child is left, not even a finished one, once the frames run on. WNOWAIT only looks:
    // the test must not reap the child itself.
    bool reaped = false;
    for (int wait = 0; wait < 1000 && !reaped; ++wait) {
        rt.frame(1.0 / 60);
        siginfo_t info{};
        reaped = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(reaped);
}

// What a hostile address (a setting, a promotion link) can try, through the windowed run's
// opener: only http(s) addresses with a real host reach it, each whole as its one argument,
// and nothing in them ever runs, since no shell ever sees them.
TEST_F(StubOpener, HostileAddressesReachTheOpenerWholeOrNotAtAll) {
    const std::string ran = (dir.path() / "ran").string();
    const std::string longPath(64 * 1024, 'a');
    struct Case {
        std::string address;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"file:///etc/passwd", false},
        {"javascript:alert(document.cookie)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"example.org/$(touch " + ran + ")", false},
        {"-https://example.org/", false},
        {"--version", false},
        {"https://example.org/\n$(touch " + ran + ")", false},
        {"https://example.org/\x1b]0;title\x07", false},
        {"https:///$(touch " + ran + ")", false},
        {"https://$(touch " + ran + ")/", false},
        {"https://`touch " + ran + "`/", false},
        {"https://example.org;touch " + ran + "/", false},
        {"https://'example.org'/", false},
        {"https://exa mple.org/", false},
        {"https://example.org/$(touch " + ran + ")", true},
        {"https://example.org/`touch " + ran + "`", true},
        {"https://example.org/;touch " + ran + ";", true},
        {"https://example.org/'; touch " + ran + "; '", true},
        {"https://example.org/\"; touch " + ran + "; \"", true},
        {"https://example.org/with spaces and -dashes --help", true},
        {"HTTP://EXAMPLE.ORG:8080/x?a=1&b=$HOME#frag", true},
        {"https://example.org/" + longPath, true},
    };
    engine::Runtime rt;
    Application::useSystemOpener();
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(Application::openAddress(c.address), c.opens) << c.address.substr(0, 80);
        if (c.opens) expected.push_back(c.address);
    }
    // Longer than Linux passes to a program (128 KiB for one argument): the opener cannot
    // start, which is a warning and false, and still no shell.
    engine::Log::clear();
    EXPECT_FALSE(Application::openAddress("https://example.org/" + std::string(1 << 20, 'b')));
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "could not be started"), 1u);
    release();

    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> seen = soleArguments(expected.size());
    EXPECT_TRUE(seen == expected) << seen.size() << " of " << expected.size() << " arrived whole";
    // Every opener has written its record; none of them, and nothing else, ran the payloads.
    EXPECT_FALSE(fs::exists(ran));
}

TEST(SystemOpener, AMissingOpenerIsAWarningAndAFailure) {
    engine::Runtime rt;
    Application::useSystemOpener("sideslip-no-such-opener");
    engine::Log::clear();
    EXPECT_FALSE(Application::openAddress("https://example.org/"));
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "sideslip-no-such-opener"), 1u);
}

}  // namespace
