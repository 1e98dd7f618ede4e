// Two level scenes in the real window during a drift on the second lap: the waypoint driver
// slides the car through a bend and the screenshot shows sky, road, grass and barrier under the
// level's display (balance, best, lap label, clock, the open drift's points and the speed) and
// the controls. The pictures go to $SIDESLIP_SCREENSHOT_DIR when it is set (to look at them),
// else to a temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/TextLabel.h"
#include "game/level/LapsComplete.h"
#include "game/level/WaypointDriver.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/BuildScenes.h"
#include "tests/support/SkyPixel.h"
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
    for (int y = 0; y < image.height; y += 8) {
        for (int x = 0; x < image.width; x += 8) {
            const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
            const int r = image.rgba[at], g = image.rgba[at + 1], b = image.rgba[at + 2];
            ++sampled;
            if (g > r + 25 && g > b + 25) ++s.grass;
            if (std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 30 && r < 110) ++s.road;
            if (test::skyPixel(r, g, b)) ++s.sky;
        }
    }
    return {s.grass * 1000 / sampled, s.road * 1000 / sampled, s.sky * 1000 / sampled};
}

std::string text(const engine::Runtime& runtime, const char* name) {
    const engine::SceneObject* o = runtime.find(name);
    const auto* label = o ? o->getComponent<engine::TextLabel>() : nullptr;
    return label ? "\"" + label->text + "\"" : "hidden";
}

std::string driftAndShoot(int level, const fs::path& data, const fs::path& screenshot) {
    std::ostringstream out;
    std::string error;
    auto window = test::openTestWindow(error);
    if (!window) return "skip " + error + "\n";
    engine::ProgressStore store(data);
    engine::ProgressStore::setCurrent(&store);
    store.setString(game::keys::Tutorial, game::keys::TutorialMarker);  // a later level
    engine::Runtime runtime;
    scenes::registerScenes(runtime);
    runtime.loadSceneNow(scenes::startSceneIndex);
    runtime.runFrames(2);
    runtime.loadSceneNow(level);
    runtime.runFrames(2);  // the chosen car has registered
    game::WaypointDriver* driver = nullptr;
    runtime.assemble([&] {
        driver = &engine::SceneObject::create("TestDriver").addComponent<game::WaypointDriver>();
        for (const engine::Transform* node : runtime.find("AIPath")->transform().children())
            driver->waypoints.emplace_back(node->sceneObject());
    });
    const game::LapsComplete& laps =
        *runtime.find("FinishLine")->getComponent<game::LapsComplete>();
    const auto& car = *game::Vexa_SceneManager::Instance()->activePlayerVehicle;
    // Into the first slide of the second lap without drawing (a software renderer draws
    // slowly), then the window takes over with the slide under way.
    int frames = 0;
    while (frames < 60 * 120 &&
           !(laps.CurrentLap >= 1 && driver->phase == game::WaypointDriver::Phase::Slide &&
             car.driftingNow)) {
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
    out << "sliding " << (car.driftingNow ? 1 : 0) << "\n";
    out << "slip " << driver->bodySlip << "\n";
    out << "shares " << s.grass << " " << s.road << " " << s.sky << "\n";
    for (const char* label :
         {"LapsText", "TimeDisplay", "_TotalScore", "DriftScoreText", "SpeedText"})
        out << label << " " << text(runtime, label) << "\n";
    engine::ProgressStore::setCurrent(nullptr);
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
    auto found = test::runInWindowChild(displayName, dir.path() / "findings.txt", [&] {
        return driftAndShoot(GetParam(), dir.path(), shot);
    });
    ASSERT_FALSE(found.empty());
    if (found.count("skip")) GTEST_SKIP() << "no GL 3.3 window: " << found["skip"];
    ASSERT_EQ(found.count("throw"), 0u) << found["throw"];
    EXPECT_EQ(found["error"], "");
    std::printf("[ shot     ] %s at %s s, body slip %s degrees, lap %s, clock %s\n", shot.c_str(),
                found["time"].c_str(), found["slip"].c_str(), found["LapsText"].c_str(),
                found["TimeDisplay"].c_str());
    EXPECT_EQ(found["sliding"], "1");
    ASSERT_TRUE(fs::exists(shot));
    int grass = 0, road = 0, sky = 0;
    std::istringstream(found["shares"]) >> grass >> road >> sky;
    EXPECT_GT(grass, 50) << "little grass in view";
    EXPECT_GT(road, 50) << "little road in view";
    EXPECT_GT(sky, 50) << "no sky in view";
    // The level's display is up, on the second lap, with the clock running and a drift open.
    EXPECT_EQ(found["LapsText"], "\"1 / 3\"");
    EXPECT_NE(found["TimeDisplay"], "hidden");
    EXPECT_EQ(found["_TotalScore"], "\"10000\"");
    EXPECT_NE(found["DriftScoreText"], "hidden") << "no drift display";
    EXPECT_NE(found["SpeedText"], "\"0\"");
}

INSTANTIATE_TEST_SUITE_P(Levels, TrackScreenshot, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

}  // namespace
