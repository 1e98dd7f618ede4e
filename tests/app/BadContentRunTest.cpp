// The game run against broken content and without a display: every run refuses with one
// clear line and a failing exit status, instead of playing on with nothing working.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentPaths.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace {

using test::runGame;
namespace fs = std::filesystem;

// A copy of the shipped content with the settings' behaviour type misspelt.
class MisspeltSettings : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(engine::contentDirectory(), content.path(), fs::copy_options::recursive);
        const fs::path settings = content.path() / "resources/Vexa Assets/Vexa_Settings.json";
        std::ifstream in(settings);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string shipped = "\"behaviorType\": \"Drift\"";
        ASSERT_NE(text.find(shipped), std::string::npos);
        text.replace(text.find(shipped), shipped.size(), "\"behaviorType\": \"Drfit\"");
        std::ofstream(settings, std::ios::trunc) << text;
    }
    std::string environment() const {
        return "env -u DISPLAY -u WAYLAND_DISPLAY SIDESLIP_CONTENT_DIR='" +
               content.path().string() + "' SIDESLIP_DATA_DIR='" + data.path().string() + "'";
    }

    test::TempDirectory content, data;
};

// The test drive used to re-read the file every frame (9,200 times, 20,000 error lines) and
// exit 0 with a result of zeros.
TEST_F(MisspeltSettings, EveryRunExitsOneWithTheFileThePointerAndTheReasonOnce) {
    for (const char* arguments : {"--testdrive drift", "--headless --frames 120", ""}) {
        SCOPED_TRACE(arguments);
        const test::GameRun run = runGame(arguments, environment());
        EXPECT_EQ(run.status, 1) << run.out;
        const std::string reason =
            "Vexa_Settings.json: /behaviorType: expected one of \"Simulator\"";
        EXPECT_NE(run.out.find(reason), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'),
                  std::string(arguments).empty() ? 2 : 1)  // the window run says why it has none
            << run.out;
        EXPECT_EQ(run.out.find("test drive \"drift\":"), std::string::npos) << run.out;
    }
}

TEST(ScreenshotRun, WithoutADisplayFailsSayingWhyAndWritesNothing) {
    test::TempDirectory dir;
    const fs::path shot = dir.path() / "shot.png";
    const test::GameRun run =
        runGame("--screenshot " + shot.string() + " --data-dir " + dir.path().string(),
                "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("cannot take the screenshot " + shot.string() + ": no window"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
