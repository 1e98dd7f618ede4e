// Two tracks in the real window during a drift: the waypoint driver slides the car through a
// bend and the screenshot shows sky, road, grass, barrier and the controls. The pictures go to
// $SIDESLIP_SCREENSHOT_DIR when it is set (to look at them), else to a temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "scenes/CatalogueWheel.h"
#include "tests/scenes/TrackRun.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowChild.h"

namespace {

namespace fs = std::filesystem;

struct Shares {
    int grass = 0, road = 0, sky = 0;  // pixels of each, per thousand sampled
};

Shares shares(const engine::GlRenderer::Image& image) {
    Shares s;
    int sampled = 0;
    const engine::Color skyColor = engine::GlRenderer::skyColor;
    for (int y = 0; y < image.height; y += 8) {
        for (int x = 0; x < image.width; x += 8) {
            const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
            const int r = image.rgba[at], g = image.rgba[at + 1], b = image.rgba[at + 2];
            ++sampled;
            if (g > r + 25 && g > b + 25) ++s.grass;
            if (std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 30 && r < 110) ++s.road;
            if (std::abs(r - skyColor.r * 255) < 4 && std::abs(g - skyColor.g * 255) < 4 &&
                std::abs(b - skyColor.b * 255) < 4)
                ++s.sky;
        }
    }
    return {s.grass * 1000 / sampled, s.road * 1000 / sampled, s.sky * 1000 / sampled};
}

std::string driftAndShoot(int level, const fs::path& screenshot) {
    std::ostringstream out;
    std::string error;
    auto window = test::openTestWindow(error);
    if (!window) return "skip " + error + "\n";
    engine::Runtime runtime;
    track_test::DrivenTrack run = track_test::driveTrack(track_test::levelFile(level));
    scenes::fitCatalogueWheel(run.scene.car);
    // Into the first slide without drawing (a software renderer draws slowly), then the
    // window takes over with the slide under way.
    int frames = 0;
    while (frames < 60 * 60 && !(run.driver->phase == game::WaypointDriver::Phase::Slide &&
                                 run.scene.car.controller->driftingNow)) {
        runtime.frame(1.0 / 60);
        ++frames;
    }
    auto& renderer = runtime.service<engine::GlRenderer>(*window);
    runtime.runFrames(8);
    renderer.requestScreenshot(screenshot);
    runtime.frame(1.0 / 60);
    const engine::GlRenderer::Image& image = renderer.lastScreenshot();
    const Shares s = shares(image);
    out << "error " << renderer.screenshotError().value_or("none") << "\n";
    out << "time " << runtime.time() << "\n";
    out << "sliding " << (run.scene.car.controller->driftingNow ? 1 : 0) << "\n";
    out << "slip " << run.driver->bodySlip << "\n";
    out << "shares " << s.grass << " " << s.road << " " << s.sky << "\n";
    return out.str();
}

class TrackScreenshot : public ::testing::TestWithParam<int> {};

TEST_P(TrackScreenshot, DuringADriftShowsSkyRoadAndGrass) {
    const std::string& displayName = test::VirtualDisplay::name();
    if (displayName.empty()) GTEST_SKIP() << "no X display: " << test::VirtualDisplay::problem();
    test::TempDirectory dir;
    const char* keep = std::getenv("SIDESLIP_SCREENSHOT_DIR");
    const fs::path shot = (keep ? fs::path(keep) : dir.path()) /
                          ("level" + std::to_string(GetParam()) + "-drift.png");
    auto found = test::runInWindowChild(displayName, dir.path() / "findings.txt",
                                        [&] { return driftAndShoot(GetParam(), shot); });
    ASSERT_FALSE(found.empty());
    if (found.count("skip")) GTEST_SKIP() << "no GL 3.3 window: " << found["skip"];
    ASSERT_EQ(found.count("throw"), 0u) << found["throw"];
    EXPECT_EQ(found["error"], "");
    std::printf("[ shot     ] %s at %s s, body slip %s degrees\n", shot.c_str(),
                found["time"].c_str(), found["slip"].c_str());
    EXPECT_EQ(found["sliding"], "1");
    ASSERT_TRUE(fs::exists(shot));
    int grass = 0, road = 0, sky = 0;
    std::istringstream(found["shares"]) >> grass >> road >> sky;
    EXPECT_GT(grass, 50) << "little grass in view";
    EXPECT_GT(road, 50) << "little road in view";
    EXPECT_GT(sky, 50) << "no sky in view";
}

INSTANTIATE_TEST_SUITE_P(Levels, TrackScreenshot, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

}  // namespace
