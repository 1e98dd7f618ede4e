// The CAMERA button in a real window: chase, hood and top views each draw a different picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "engine/ui/UiTestInput.h"
#include "scenes/CatalogueWheel.h"
#include "scenes/DriftPadScene.h"
#include "tests/support/SkyPixel.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowChild.h"

namespace {

using Image = engine::GlRenderer::Image;

// Mean difference of two pictures per colour channel, 0..255.
double meanDifference(const Image& a, const Image& b) {
    // Pictures that can't be compared count as identical, so the checks that demand a difference
    // above 10 fail on them and no read goes past the end.
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 0;
    double sum = 0;
    // Every fourth byte is alpha and is left out of the sum. The divisor matches that: 8 bytes are
    // two pixels with 8 * 3 / 4 = 6 colour channels.
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / (static_cast<double>(a.rgba.size()) * 3 / 4);
}

// Share of the picture's upper half that shows the sky colour.
double skyShare(const Image& image) {
    // Looks at every second pixel of every second row, which is enough for a share. The inner loop
    // counts total along with x, so count and total cover the same samples.
    std::size_t count = 0, total = 0;
    for (int y = 0; y < image.height / 2; y += 2)
        for (int x = 0; x < image.width; x += 2, ++total) {
            // Widened before multiplying, so the offset is not computed in int. In a picture 100
            // wide, x 4 and y 2 give (200 + 4) * 4 = 816.
            const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
            if (test::skyPixel(image.rgba[at], image.rgba[at + 1], image.rgba[at + 2])) ++count;
        }
    return total ? static_cast<double>(count) / static_cast<double>(total) : 0;
}

// Runs in the child process and hands its results back as text, a key and a value per line. The
// test looks them up by key, so a name changed here must change there too.
std::string cycleViews(const std::filesystem::path& shots) {
    std::string error;
    auto window = test::openTestWindow(error);
    if (!window) return "skip " + error + "\n";
    std::ostringstream out;
    engine::Runtime runtime;
    const scenes::DriftPad pad = scenes::assembleDriftPad();
    scenes::fitCatalogueWheel(pad.car);
    auto& renderer = runtime.service<engine::GlRenderer>(*window);
    engine::UiTestInput ui(runtime);
    ui.runFrames(60);  // the chase view swings in behind the car
    const char* names[] = {"chase", "hood", "top", "back"};
    std::vector<Image> views;
    for (const char* name : names) {
        // The request comes before the frame that draws the picture, and lastScreenshot is read
        // after it. The button is tapped only then, and 30 frames pass before the next picture, so
        // "back" shows the view after three taps.
        renderer.requestScreenshot(shots / (std::string(name) + ".png"));
        ui.runFrames(1);
        views.push_back(renderer.lastScreenshot());
        out << "sky_" << name << " " << skyShare(views.back()) << "\n";
        ui.tap("CameraButton");
        ui.runFrames(30);
    }
    out << "chase_hood " << meanDifference(views[0], views[1]) << "\n";
    out << "hood_top " << meanDifference(views[1], views[2]) << "\n";
    out << "top_chase " << meanDifference(views[2], views[0]) << "\n";
    out << "chase_back " << meanDifference(views[0], views[3]) << "\n";
    return out.str();
}

TEST(CameraViewsWindow, EachOfTheThreeViewsDrawsADifferentPictureAndTheFourthPressReturns) {
    // SIDESLIP_VIEW_SHOTS=dir keeps the pictures to look at.
    test::TempDirectory dir;
    const char* keep = std::getenv("SIDESLIP_VIEW_SHOTS");
    // An unset or empty variable falls back to the temporary directory, whose pictures go away
    // with the test.
    const std::filesystem::path shots = keep && *keep ? keep : dir.path();
    const std::string& display = test::VirtualDisplay::name();
    if (display.empty()) GTEST_SKIP() << "no X display: " << test::VirtualDisplay::problem();
    auto found = test::runInWindowChild(display, dir.path() / "findings.txt",
                                        [&] { return cycleViews(shots); });
    ASSERT_FALSE(found.empty());
    // Has to come before the lookups below: a skipped child reports no figures, and at() would
    // throw on the first missing key.
    if (found.count("skip")) GTEST_SKIP() << "no GL 3.3 window: " << found["skip"];
    ASSERT_EQ(found.count("throw"), 0u) << found["throw"];
    auto number = [&](const char* key) { return std::stod(found.at(key)); };
    EXPECT_GT(number("chase_hood"), 10) << "hood view looks like the chase view";
    EXPECT_GT(number("hood_top"), 10) << "top view looks like the hood view";
    EXPECT_GT(number("top_chase"), 10) << "top view looks like the chase view";
    EXPECT_LT(number("chase_back"), 5) << "the fourth press should bring the chase view back";
    // Looking ahead shows sky; looking straight down shows none.
    EXPECT_GT(number("sky_chase"), 0.2);
    EXPECT_GT(number("sky_hood"), 0.2);
    // An exact comparison is sound here, as zero sky pixels divided by the sample count give
    // exactly 0.
    EXPECT_EQ(number("sky_top"), 0.0);
}

}  // namespace
