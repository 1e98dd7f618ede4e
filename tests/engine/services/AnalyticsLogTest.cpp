/*
 * Checks the analytics log as a file of JSON lines, both when it can be written and when it
 * cannot. Services are installed into a runtime with a data directory, events are sent between
 * frames, and the file or the error log is then examined. Event times depend on when the scene was
 * loaded and on the frames run since, so the order of loading, running and sending matters.
 */
#include "engine/services/AnalyticsLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Services.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::Services;

std::vector<nlohmann::json> lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    // Parsing throws on a broken line, so a partly written event fails the test.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AnalyticsLog, EachEventIsOneFlushedLineTimedInUnscaledSecondsSinceTheSceneLoaded) {
    test::TempDirectory data;
    engine::Runtime rt;
    rt.scenes().add("Level3", [] {});
    Services::install(rt, {}, Services::defaultSeed, data.path());
    rt.runFrames(30);
    // The 30 frames before this load must not count. The first event comes 30 frames after it and
    // so reads 0.5 s, not 1.0 s.
    rt.loadSceneNow(0);
    rt.runFrames(30);
    Services::analytics().levelStart(3);
    rt.setTimeScale(0);  // a paused stretch still counts
    // At 60 frames a second these are 1.5 s, which puts the second event at 2.0 s although scaled
    // time stood still.
    rt.runFrames(90);
    Services::analytics().levelComplete(3);

    // Read while the run goes on: every line is on disk already.
    const auto written = lines(data.path() / "analytics.jsonl");
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["event"], "level_start");
    EXPECT_EQ(written[1]["event"], "level_complete");
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
    for (const auto& line : written) {
        EXPECT_EQ(line["level"], 3);
        // The four fields are event, level, at and time, so an extra one fails too.
        EXPECT_EQ(line.size(), 4u) << line.dump();
        EXPECT_TRUE(std::regex_match(line["at"].get<std::string>(), utc)) << line.dump();
    }
    EXPECT_NEAR(written[0]["time"].get<double>(), 0.5, 1e-3);
    EXPECT_NEAR(written[1]["time"].get<double>(), 2.0, 1e-3);
}

// Sends a level start and a win into a data directory nobody may write, keeps running frames,
// and reports the error lines logged about it.
std::size_t errorsWithAnUnwritableDirectory(const std::filesystem::path& directory) {
    engine::Runtime rt;
    Services::install(rt, {}, Services::defaultSeed, directory);
    Log::clear();
    Services::analytics().levelStart(1);
    rt.runFrames(10);
    // A second event with frames in between shows whether the error is repeated; the caller
    // expects a count of one for both.
    Services::analytics().levelComplete(1);
    rt.runFrames(10);
    EXPECT_EQ(rt.frameCount(), 20u);
    return Log::count(LogLevel::Error, "analytics");
}

TEST(AnalyticsLog, AReadOnlyDataDirectoryLogsOneErrorAndTheGameRunsOn) {
    test::TempDirectory data;
    // Entries may be read but not created, so the log file cannot be opened for the first time.
    chmod(data.path().c_str(), 0555);
    if (geteuid() != 0) {
        EXPECT_EQ(errorsWithAnUnwritableDirectory(data.path()), 1u);
    } else {
        // Root writes anywhere: the run happens in a child that has given that up.
        const pid_t child = fork();
        if (child == 0) {
            // The group goes first, because a process that has given up root may no longer change
            // it. If either call fails, the run is skipped and the child reports failure.
            const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
            // `_exit` ends the child without running the exit handlers or flushing the stream
            // buffers copied from the parent. The exit status carries the verdict back.
            _exit(dropped && errorsWithAnUnwritableDirectory(data.path()) == 1 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WIFEXITED is tested first because the exit code means something only if the child ended
        // normally and not by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / "analytics.jsonl"));
    chmod(data.path().c_str(), 0700);
}

}  // namespace
