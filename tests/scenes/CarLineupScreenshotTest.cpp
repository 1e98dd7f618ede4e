// The roster drawn by the real renderer in a window under X (a private Xvfb when no display is
// set): the cars stand in rows on the test pad and each row is photographed from the front
// quarter. Each car must show in its own paint, and repainting one car must change that car
// alone. Set SIDESLIP_CAR_SHOTS=DIR to keep the pictures.
//
// The window runs in a forked child (see WindowChild.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "scenes/CarAssembler.h"
#include "scenes/CatalogueWheel.h"
#include "scenes/TestTrack.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowChild.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vector3;

constexpr float spacing = 3.6f;  // m across between neighbouring cars
constexpr float stagger = 4.0f;  // m each car stands ahead of the one before
const std::vector<std::vector<int>> rows{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}};

// Pixels whose colour points the way `paint` does (the lighting scales a colour, it does not turn
// it), bright enough to tell. Only for paints with a clear hue.
int pixelsOf(const engine::GlRenderer::Image& image, Color paint) {
    const float pr = paint.r, pg = paint.g, pb = paint.b;
    const float plen = std::sqrt(pr * pr + pg * pg + pb * pb);
    int count = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const float r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
        const float len = std::sqrt(r * r + g * g + b * b);
        if (len < 60) continue;
        if ((r * pr + g * pg + b * pb) / (len * plen) > 0.995f) ++count;
    }
    return count;
}

bool hasHue(Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo > 0.3f;
}

// The child's findings, one "key value" per line: the pixel count of each hued car in each
// shot, and again after car 1 is repainted.
std::string runLineup(const fs::path& shots) {
    std::ostringstream out;
    std::string error;
    const auto window = test::openTestWindow(error);
    if (!window) return "skip " + error + "\n";
    engine::Runtime runtime;
    const scenes::TestTrack track =
        scenes::assembleTestTrack(engine::contentPath("tracks/test_track.json"));
    std::vector<scenes::AssembledCar> cars;
    std::vector<Color> paints;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t k = 0; k < rows[row].size(); ++k) {
            const int index = rows[row][k];
            // In echelon, so that each car's side shows past its neighbour.
            const Vector3 place{static_cast<float>(k) * spacing + 40.0f * static_cast<float>(row),
                                0.4f, -100 + static_cast<float>(k) * stagger};
            cars.push_back(scenes::assembleRosterCar(index, place, engine::Quaternion::identity(),
                                                     "Car" + std::to_string(index)));
            scenes::fitCatalogueWheel(cars.back());
            paints.push_back(cars.back().bodyRenderer->sharedMaterial()->color());
        }
    }
    engine::SceneObject& eye = engine::SceneObject::create("Camera");
    eye.setTag(engine::Camera::mainCameraTag);
    engine::Camera& camera = eye.addComponent<engine::Camera>();
    camera.fieldOfView = 40;
    auto& renderer = runtime.service<engine::GlRenderer>(*window);
    for (int i = 0; i < 90; ++i) runtime.frame(1.0 / 60);  // the cars settle on their springs

    auto shoot = [&](std::size_t row, const std::string& name) {
        const float middle = 40.0f * static_cast<float>(row) +
                             0.5f * spacing * static_cast<float>(rows[row].size() - 1);
        const float depth = 0.5f * stagger * static_cast<float>(rows[row].size() - 1);
        const Vector3 at{middle, 0.6f, -100 + depth};
        const Vector3 from = at + Vector3{-13.0f, 3.6f, 11.5f};
        std::size_t index = 0;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t k = 0; k < rows[r].size(); ++k)
                cars[index++].root->setActive(r == row);
        eye.transform().setPositionAndRotation(from, engine::Quaternion::lookRotation(at - from));
        renderer.requestScreenshot(shots / name);
        runtime.frame(1.0 / 60);
        return renderer.lastScreenshot();
    };
    std::size_t first = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto image = shoot(row, "row" + std::to_string(row) + ".png");
        for (std::size_t k = 0; k < rows[row].size(); ++k) {
            const Color paint = paints[first + k];
            if (hasHue(paint))
                out << "before" << rows[row][k] << " " << pixelsOf(image, paint) << "\n";
        }
        if (row == 0) {
            // Car 1 takes the blue of car 4, as the garage's paint swatch would.
            cars[1].bodyRenderer->sharedMaterial()->setColor(paints[4]);
            const auto painted = shoot(row, "row0-repainted.png");
            for (std::size_t k = 0; k < rows[row].size(); ++k) {
                const Color paint = paints[first + k];
                if (hasHue(paint))
                    out << "after" << rows[row][k] << " " << pixelsOf(painted, paint) << "\n";
            }
            out << "afterBlue " << pixelsOf(painted, paints[4]) << "\n";
            out << "beforeBlue " << pixelsOf(image, paints[4]) << "\n";
        }
        first += rows[row].size();
    }
    out << "error " << renderer.screenshotError().value_or("none") << "\n";
    return out.str();
}

TEST(CarLineup, EveryCarShowsInItsOwnPaintAndRepaintingOneChangesOnlyIt) {
    const std::string& displayName = test::VirtualDisplay::name();
    if (displayName.empty()) GTEST_SKIP() << "no X display: " << test::VirtualDisplay::problem();
    test::TempDirectory dir;
    const char* keep = std::getenv("SIDESLIP_CAR_SHOTS");
    const fs::path shots = keep && *keep ? fs::path(keep) : dir.path();
    fs::create_directories(shots);
    std::map<std::string, std::string> text = test::runInWindowChild(
        displayName, dir.path() / "findings.txt", [&] { return runLineup(shots); });
    ASSERT_FALSE(text.empty());
    std::map<std::string, int> count;
    for (const auto& [key, value] : text) {
        if (key.rfind("before", 0) == 0 || key.rfind("after", 0) == 0)
            count[key] = std::stoi(value);
    }
    if (text.count("skip")) GTEST_SKIP() << "no GL 3.3 window: " << text["skip"];
    ASSERT_EQ(text.count("throw"), 0u) << text["throw"];
    EXPECT_EQ(text["error"], "");

    for (const auto& [key, pixels] : count) {
        if (key.rfind("before", 0) == 0 && key != "beforeBlue") {
            EXPECT_GT(pixels, 500) << key << ": the car's own paint hardly shows";
        }
    }
    // Car 1 went from yellow to blue; its neighbours kept their paint.
    EXPECT_LT(count["after1"], count["before1"] / 20);
    EXPECT_GT(count["afterBlue"], count["beforeBlue"] + count["before1"] / 2);
    for (const int other : {0, 2, 3}) {
        const int before = count["before" + std::to_string(other)];
        const int after = count["after" + std::to_string(other)];
        EXPECT_NEAR(after, before, before / 20 + 5)
            << "car " << other << " changed when car 1 was painted";
    }
}

}  // namespace
