// The start scene drawn in a real window under X (Xvfb when no display is set): the main
// menu, the settings with a finger on the steering preview, the garage with two different cars
// and one of them repainted, and level selection, each taken as a screenshot through taps on
// the scene's widgets. The screenshots are kept in
// $SIDESLIP_SCREENSHOT_DIR when it is set (to look at them), else in a temporary directory.
// The window runs in a forked child (tests/support/WindowChild.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "game/frontend/SteeringPreview.h"
#include "game/progress/ProgressKeys.h"
#include "scenes/BuildScenes.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowChild.h"

namespace {

namespace fs = std::filesystem;

// Pixels in the middle of the screen (where the showroom car stands, left of the customisation
// column) whose colour is close to the given hue: the lit paint of the shown car.
int paintPixels(const engine::GlRenderer::Image& image, float r, float g, float b) {
    int count = 0;
    for (int y = image.height / 3; y < image.height * 4 / 5; y += 3) {
        for (int x = image.width * 32 / 100; x < image.width * 63 / 100; x += 3) {
            const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
            const float pr = image.rgba[at] / 255.0f, pg = image.rgba[at + 1] / 255.0f,
                        pb = image.rgba[at + 2] / 255.0f;
            const float light = std::max({pr, pg, pb});
            const float target = std::max({r, g, b});
            if (light < 0.25f) continue;
            // Same hue whatever the shading: compare the colours scaled to their brightest.
            const float dr = pr / light - r / target, dg = pg / light - g / target,
                        db = pb / light - b / target;
            if (dr * dr + dg * dg + db * db < 0.04f) ++count;
        }
    }
    return count;
}

// Pixels of the preview's green output fill inside its bar, between two x positions (px).
int fillPixels(const engine::GlRenderer::Image& image, const engine::UiRect& bar, float fromX,
               float toX) {
    const auto corners = bar.screenCorners();
    int count = 0;
    for (int y = static_cast<int>(corners[0].y) + 2; y < static_cast<int>(corners[2].y) - 2; ++y) {
        for (int x = static_cast<int>(fromX); x < static_cast<int>(toX); ++x) {
            const int row = image.height - 1 - y;  // the image runs top down
            const std::size_t at = (static_cast<std::size_t>(row) * image.width + x) * 4;
            const int r = image.rgba[at], g = image.rgba[at + 1], b = image.rgba[at + 2];
            if (g > 140 && g > r + 60 && g > b + 60) ++count;
        }
    }
    return count;
}

std::string runStartSceneChild(const fs::path& shots, const fs::path& data) {
    std::ostringstream out;
    std::string error;
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto window = engine::Window::open(options, error);
    if (!window) return "skip " + error + "\n";
    engine::ProgressStore store(data);
    engine::ProgressStore::setCurrent(&store);
    store.setInt(game::keys::Color(5), 1);  // blue bought earlier
    {
        engine::Runtime runtime;
        scenes::registerScenes(runtime);
        auto& renderer = runtime.service<engine::GlRenderer>(*window);
        runtime.loadSceneNow(scenes::startSceneIndex);
        engine::UiTestInput ui(runtime);
        const auto shoot = [&](const char* name) {
            renderer.requestScreenshot(shots / name);
            ui.runFrames(1);
            if (const auto refused = renderer.screenshotError(); refused && !refused->empty())
                out << "error " << *refused << "\n";
            return engine::GlRenderer::Image(renderer.lastScreenshot());
        };
        const auto report = [&](const char* what, int pixels) {
            out << what << " " << pixels << "\n";
        };
        ui.runFrames(60);  // the banner is made about half a second in
        report("menu", paintPixels(shoot("main_menu.png"), 0.78f, 0.12f, 0.12f));

        // Settings: a dead zone of 0.15 and a curve half way to cubic, and a finger 0.7 of the
        // way to the right edge of the preview.
        ui.tap("SettingButton");
        const auto along = [&](const char* name, float fraction) {
            const auto corners =
                runtime.find(name)->getComponent<engine::UiRect>()->screenCorners();
            return engine::Vector2{corners[0].x + (corners[2].x - corners[0].x) * fraction,
                                   (corners[0].y + corners[2].y) / 2};
        };
        for (auto [slider, fraction] :
             {std::pair{"steeringDeadZone", 0.3f}, {"steeringCurve", 0.5f}}) {
            ui.pressAt(along(slider, fraction));
            ui.release();
        }
        ui.pressAt(along("SteeringPreview", 0.85f));
        ui.runFrames(5);
        const engine::GlRenderer::Image settings = shoot("settings_preview.png");
        const auto& bar = *runtime.find("SteeringPreviewBar")->getComponent<engine::UiRect>();
        const float middle = bar.screenCentre().x;
        out << "preview_output "
            << runtime.find("SteeringPreview")->getComponent<game::SteeringPreview>()->output
            << "\n";
        report("preview_right", fillPixels(settings, bar, middle + 3, bar.screenCorners()[2].x));
        report("preview_left", fillPixels(settings, bar, bar.screenCorners()[0].x, middle - 3));
        ui.release();
        ui.tap("BacksettingButton");
        ui.tap("PlayButton");
        ui.runFrames(10);
        report("garage_red", paintPixels(shoot("garage_car0.png"), 0.78f, 0.12f, 0.12f));
        ui.tap("NextButton");
        ui.runFrames(10);
        report("garage_yellow", paintPixels(shoot("garage_car1.png"), 0.94f, 0.78f, 0.08f));
        ui.tap("PrevButton");
        ui.tap("SaprayButton_Garage");
        ui.tap("BlueButton");
        ui.runFrames(10);
        const engine::GlRenderer::Image repainted = shoot("garage_car0_blue.png");
        report("repainted_blue", paintPixels(repainted, 0.12f, 0.31f, 0.86f));
        report("repainted_red", paintPixels(repainted, 0.78f, 0.12f, 0.12f));
        ui.tap("BackcustomizeButton");
        ui.tap("Play_Button");
        ui.runFrames(10);
        report("levels", runtime.find("LevelsPanel0") ? 1 : 0);
        shoot("level_selection.png");
    }
    return out.str();
}

TEST(StartSceneWindow, DrawsTheMenuSettingsTheGarageWithTwoCarsAndARepaintAndLevelSelection) {
    const std::string& displayName = test::VirtualDisplay::name();
    if (displayName.empty()) GTEST_SKIP() << "no X display: " << test::VirtualDisplay::problem();
    test::TempDirectory dir;
    const char* kept = std::getenv("SIDESLIP_SCREENSHOT_DIR");
    const fs::path shots = kept && *kept ? fs::path(kept) : dir.path();
    fs::create_directories(shots);
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    std::map<std::string, std::string> found = test::runInWindowChild(
        displayName, dir.path() / "findings.txt", [&] { return runStartSceneChild(shots, data); });
    ASSERT_FALSE(found.empty());
    if (found.count("skip"))
        GTEST_SKIP() << "display " << displayName << " has no GL 3.3 window: " << found["skip"];
    ASSERT_EQ(found.count("throw"), 0u) << found["throw"];
    ASSERT_EQ(found.count("menu"), 1u) << "the window child reported nothing";
    EXPECT_EQ(found.count("error"), 0u) << found["error"];
    for (const char* shot : {"main_menu.png", "settings_preview.png", "garage_car0.png",
                             "garage_car1.png", "garage_car0_blue.png", "level_selection.png"})
        EXPECT_TRUE(fs::exists(shots / shot)) << shot;

    // Car 0 is red and car 1 yellow (their own colours); painting car 0 blue leaves no red.
    EXPECT_GT(std::stoi(found["menu"]), 100);
    EXPECT_GT(std::stoi(found["garage_red"]), 100);
    EXPECT_GT(std::stoi(found["garage_yellow"]), 100);
    EXPECT_GT(std::stoi(found["repainted_blue"]), 100);
    EXPECT_LT(std::stoi(found["repainted_red"]), 10);
    EXPECT_EQ(found["levels"], "1");

    // The preview: 0.7 through the dead zone, (0.7 − 0.15) / 0.85 = 0.647, half way to its cube,
    // a steer of 0.459, drawn as a bar from the middle to the right and none to the left.
    EXPECT_NEAR(std::stof(found["preview_output"]), 0.459f, 0.01f);
    EXPECT_GT(std::stoi(found["preview_right"]), 500);
    EXPECT_EQ(std::stoi(found["preview_left"]), 0);
}

}  // namespace
