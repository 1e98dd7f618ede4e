// Opens the real window under X (starting Xvfb when no display is set), drives the drift pad
// with the gas button held through injected pointer events and checks the screenshot.
//
// The window runs in a forked child (see WindowChild.h).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTestInput.h"
#include "scenes/CatalogueWheel.h"
#include "scenes/DriftPadScene.h"
#include "tests/support/PngRead.h"
#include "tests/support/SkyPixel.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowChild.h"

namespace {

namespace fs = std::filesystem;
using test::TempDirectory;

// Channels are widened to int so that differences can go negative and sums can pass 255.
struct Rgb {
    int r, g, b;
};

// Pixels lie row by row from the top, four values each, and the fourth is left out here. In a 1280
// wide image, (384, 36) starts at (36 * 1280 + 384) * 4 = 185856. Nothing checks the range, so x
// must stay below the width and yFromTop below the height.
Rgb pixel(const engine::GlRenderer::Image& image, int x, int yFromTop) {
    const std::size_t at =
        (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(image.width) +
         static_cast<std::size_t>(x)) *
        4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

// Judges hue and not brightness, so black and white pass too.
bool isGrey(Rgb c) {
    return std::abs(c.r - c.g) < 16 && std::abs(c.g - c.b) < 24;
}

// The child's findings, one "key value" per line.
std::string runWindowChild(const fs::path& screenshot) {
    std::ostringstream out;
    std::string error;
    auto window = test::openTestWindow(error);
    // The parent turns the "skip" key into a skipped test, so a machine without a suitable window
    // does not count as a failure.
    if (!window) return "skip " + error + "\n";
    {
        // The window is declared outside this block and so outlives the runtime, whose renderer
        // service is given a reference to it.
        engine::Runtime runtime;
        const scenes::DriftPad pad = scenes::assembleDriftPad();
        scenes::fitCatalogueWheel(pad.car);
        auto& renderer = runtime.service<engine::GlRenderer>(*window);
        engine::UiTestInput touch(runtime);
        touch.press("GasButton");
        touch.runFrames(117);
        touch.release();  // a held button draws darker; the colour check below wants it unheld
        // The request comes before the frame to be captured, and the picture is read back once
        // that frame has run.
        renderer.requestScreenshot(screenshot);
        touch.runFrames(1);
        const engine::GlRenderer::Image& image = renderer.lastScreenshot();
        // The test accepts nothing but an empty value, so "none", written when the optional is
        // empty, fails it.
        out << "error " << renderer.screenshotError().value_or("none") << "\n";
        out << "size " << image.width << " " << image.height << "\n";
        out << "speed " << pad.car.body->velocity().magnitude() << "\n";
        const int w = image.width, h = image.height;
        const Rgb sky = pixel(image, w * 3 / 10, h / 20);  // between the HUD panels
        out << "sky " << sky.r << " " << sky.g << " " << sky.b << "\n";
        const Rgb ground = pixel(image, w / 10, h * 9 / 10);
        out << "ground " << ground.r << " " << ground.g << " " << ground.b << " " << isGrey(ground)
            << "\n";
        // The chase camera keeps the car in the middle of the lower half.
        int paint = 0;
        // At 1280 by 720 this visits 72 rows and 64 columns, 4608 samples, of which the test wants
        // more than 40 in the car's colour.
        for (int y = h / 2; y < h * 9 / 10; y += 4)
            for (int x = w * 2 / 5; x < w * 3 / 5; x += 4) {
                const Rgb c = pixel(image, x, y);
                // Grey cannot pass: with red above 150 its blue would be far over 80. Pure red
                // fails for want of green.
                if (c.r > 150 && c.g > 60 && c.b < 80 && c.r > c.g) ++paint;
            }
        out << "paint " << paint << "\n";

        // The gas button's colour over the ground, below its label.
        const engine::Vector2 gas = touch.centreOf("GasButton");
        const engine::Color look =
            runtime.find("GasButton")->getComponent<engine::UiGraphic>()->color;
        // Interface positions count upwards from the bottom and image rows downwards from the top,
        // hence the flip; the 70 then moves down the picture. A centre 150 up in a 720 high image
        // gives row 720 - 150 + 70 = 640.
        const int gasX = static_cast<int>(gas.x), gasY = h - static_cast<int>(gas.y) + 70;
        const Rgb button = pixel(image, gasX, gasY);
        const Rgb behind = pixel(image, w / 10, gasY);
        // Ordinary alpha blending, with the colour in 0..1 and the background in 0..255, truncated
        // to int. A channel of 0.5 at alpha 0.6 over a background of 100 gives 76.5 + 40, so 116.
        auto over = [&](float c, int back) {
            return static_cast<int>(c * look.a * 255 + (1 - look.a) * static_cast<float>(back));
        };
        out << "gas " << button.r << " " << button.g << " " << button.b << " "
            << over(look.r, behind.r) << " " << over(look.g, behind.g) << " "
            << over(look.b, behind.b) << "\n";

        // The lowest level draws the blob under the car, seen just below its rear bumper; the
        // highest draws the sun's shadow from its map instead, which falls there too.
        const Rgb sunShadowed = pixel(image, w / 2, h * 17 / 18);
        // The level changes after sunShadowed has been copied out: image is a reference, and a new
        // picture may replace what it refers to.
        engine::QualitySettings::setLevel(0);
        renderer.requestScreenshot(screenshot);
        touch.runFrames(1);
        const engine::GlRenderer::Image& low = renderer.lastScreenshot();
        const Rgb blob = pixel(low, w / 2, h * 17 / 18);
        // And the ground there with no shadow at all.
        std::vector<engine::QualityLevel> levels = engine::QualitySettings::levels();
        // levels is a local copy, so this has no effect until setLevels hands it back with level 0
        // still selected.
        levels[0].shadows = false;
        engine::QualitySettings::setLevels(levels, 0);
        touch.runFrames(1);
        renderer.requestScreenshot(screenshot);
        touch.runFrames(1);
        const engine::GlRenderer::Image& last = renderer.lastScreenshot();
        const Rgb open = pixel(last, w / 2, h * 17 / 18);
        // The file holds the last frame taken.
        out << "pixels "
            << std::hash<std::string>{}(std::string(last.rgba.begin(), last.rgba.end())) << "\n";
        // Each value is the sum of three channels, 0 to 765, in the order blob, sun, open that the
        // test reads back.
        out << "shadow " << blob.r + blob.g + blob.b << " "
            << sunShadowed.r + sunShadowed.g + sunShadowed.b << " " << open.r + open.g + open.b
            << "\n";
    }
    return out.str();
}

// The drawing happens in the child, so what this side learns comes from the findings, looked up by
// their first word, and from the PNG file. Results that would make the later checks meaningless
// stop the test first: no findings, a skip, an exception.
TEST(WindowTest, DriftPadScreenshotShowsSkyGroundCarAndControls) {
    const std::string& displayName = test::VirtualDisplay::name();
    if (displayName.empty())
        GTEST_SKIP() << "no X display: DISPLAY is unset and /usr/bin/Xvfb could not be started "
                        "(install xvfb)";
    TempDirectory dir;
    const fs::path screenshot = dir.path() / "frame.png";
    const fs::path findings = dir.path() / "findings.txt";

    auto found =
        test::runInWindowChild(displayName, findings, [&] { return runWindowChild(screenshot); });
    ASSERT_FALSE(found.empty());
    if (found.count("skip"))
        GTEST_SKIP() << "display " << displayName << " has no GL 3.3 window: " << found["skip"];
    // runWindowChild writes no such key itself; it reports an exception that ended the child's
    // work early.
    ASSERT_EQ(found.count("throw"), 0u) << found["throw"];
    EXPECT_EQ(found["error"], "");

    // The zeros make a missing or unreadable size fail the comparisons below.
    int w = 0, h = 0;
    std::istringstream(found["size"]) >> w >> h;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    ASSERT_TRUE(fs::exists(screenshot));
    // The file holds the frame's pixels, compressed.
    const test::PngImage png = test::readPng(screenshot);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.width, w);
    EXPECT_EQ(png.height, h);
    // Comparing hashes spares the findings file the 1280 * 720 * 4 = 3686400 bytes of the frame.
    // Both sides run the same std::hash, since the child is forked from this process.
    EXPECT_EQ(
        found["pixels"],
        std::to_string(std::hash<std::string>{}(std::string(png.rgba.begin(), png.rgba.end()))));
    // At most half the raw size, 1843200 bytes for this frame, which pixels stored uncompressed
    // would exceed.
    EXPECT_LT(fs::file_size(screenshot), static_cast<std::uintmax_t>(w) * h * 4 / 2);

    EXPECT_GT(std::stof(found["speed"]), 1.0f) << "the held gas button should have moved the car";

    int r = 0, g = 0, b = 0;
    std::istringstream(found["sky"]) >> r >> g >> b;
    EXPECT_TRUE(test::skyPixel(r, g, b)) << "sky pixel " << found["sky"];

    int grey = 0;
    // Overwrites the sky's r, g and b, so the sky check has to come before this.
    std::istringstream(found["ground"]) >> r >> g >> b >> grey;
    EXPECT_TRUE(grey) << "ground pixel " << found["ground"] << " is not the grey asphalt";
    EXPECT_FALSE(test::skyPixel(r, g, b)) << "ground pixel looks like sky";

    EXPECT_GT(std::stoi(found["paint"]), 40) << "no car paint near the centre-bottom";

    std::istringstream gas(found["gas"]);
    int drawn[3] = {}, expected[3] = {};
    gas >> drawn[0] >> drawn[1] >> drawn[2] >> expected[0] >> expected[1] >> expected[2];
    // The asphalt's grain under the button differs from the patch sampled beside it.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(drawn[i], expected[i], 35) << "gas button pixel " << found["gas"];

    int blob = 0, sun = 0, open = 0;
    std::istringstream(found["shadow"]) >> blob >> sun >> open;
    // The margin of 50 is over the three channels together, about 17 each: with open at 300, the
    // blob has to be below 250.
    EXPECT_LT(blob + 50, open) << "the blob should darken the ground at Low";
    EXPECT_LT(sun + 50, open) << "the sun's shadow should darken the ground at High";
}

// Without a display the play command plays level 1 headless on a fresh data directory, which
// it leaves behind no trace of.
TEST(WindowTest, WithoutDisplayAutoplaysLevelOneOnAFreshDataDirectory) {
    // env removes the variables for this one command and leaves the test process's own display
    // alone. Standard error is merged in, so the searches below see both streams.
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + SIDESLIP_BINARY + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = pclose(pipe);
    // The exit code means something only after a normal exit, so a run killed by a signal fails
    // here as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("no window"), std::string::npos) << out;
    EXPECT_NE(out.find("autoplay level 1: won, "), std::string::npos) << out;
    const std::string marker = "on a fresh data directory (";
    const std::size_t at = out.find(marker);
    ASSERT_NE(at, std::string::npos) << out;
    // Takes what stands between the marker's bracket and the next closing one. With the marker at
    // 100 and 27 characters long, a bracket at 133 leaves 133 - 100 - 27 = 6 characters, such as
    // "/tmp/x".
    const std::string dir = out.substr(at + marker.size(), out.find(')', at) - at - marker.size());
    // pclose has waited for the program to end, so its clean-up is over by now.
    EXPECT_FALSE(fs::exists(dir)) << dir;
}

}  // namespace

namespace {

TEST(WindowTest, WindowOptionsParseAndRefuseHeadlessScreenshots) {
    const app::ParseResult ok = app::parseCommandLine({"--screenshot", "a.png", "--no-vsync"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_EQ(ok.options->screenshot, "a.png");
    EXPECT_FALSE(ok.options->vsync);
    // Without arguments parsing succeeds and vsync is on, so the false above came from the option.
    EXPECT_TRUE(app::parseCommandLine({}).options->vsync);

    // The says text is a fragment to be found somewhere in the error, so the full wording may
    // change around it.
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    // The first case lacks the option's value; the other two give one but combine it with a mode
    // that opens no window.
    for (const Bad& bad :
         {Bad{{"--screenshot"}, "--screenshot needs a file"},
          Bad{{"--headless", "--screenshot", "a.png"}, "needs a window"},
          Bad{{"--testdrive", "drift", "--screenshot", "a.png"}, "needs a window"}}) {
        const app::ParseResult r = app::parseCommandLine(bad.args);
        EXPECT_FALSE(r.options);
        EXPECT_NE(r.error.find(bad.says), std::string::npos) << r.error;
    }
}

}  // namespace
