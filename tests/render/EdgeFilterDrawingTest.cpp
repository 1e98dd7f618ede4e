// The edge filter at High: a dark box's slanted edge on a light ground, which without it steps
// from ground to box in one pixel, shows blended pixels along it; flat areas keep their colour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "scenes/ProceduralMeshes.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"

namespace {

struct Counts {
    int blended = 0;  // pixels between the box's and the ground's brightness
    int flat = 0;     // pixels of the open ground still exactly its colour
};

class EdgeFilterDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::VirtualDisplay::name().empty())
            GTEST_SKIP() << "no display: " << test::VirtualDisplay::problem();
        engine::WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        std::string error;
        window = engine::Window::open(options, error);
        if (!window) GTEST_SKIP() << "no GL 3.3 window: " << error;
        runtime = std::make_unique<engine::Runtime>();
        runtime->assemble([&] {
            engine::SceneObject& eye = engine::SceneObject::create("Camera");
            eye.transform().setPositionAndRotation({0, 20, 0}, engine::Quaternion::euler(90, 0, 0));
            eye.addComponent<engine::Camera>().fieldOfView = 60;
            engine::SceneObject& ground = engine::SceneObject::create("Ground");
            scenes::ProceduralMeshes::attach(
                ground, scenes::ProceduralMeshes::box({80, 1, 80}, {0, -0.5f, 0}, "Ground"),
                std::make_shared<engine::Material>("Ground", engine::Color(0.9f, 0.9f, 0.9f, 1)));
            engine::SceneObject& box = engine::SceneObject::create("Box");
            box.transform().setRotation(engine::Quaternion::euler(0, 20, 0));
            scenes::ProceduralMeshes::attach(
                box, scenes::ProceduralMeshes::box({6, 0.2f, 6}, {0, 0.1f, 0}, "Box"),
                std::make_shared<engine::Material>("Box", engine::Color(0.05f, 0.05f, 0.05f, 1)));
        });
        renderer = &runtime->service<engine::GlRenderer>(*window);
        runtime->frame(1.0 / 60);
    }
    void TearDown() override {
        runtime.reset();
        window.reset();
    }

    Counts draw(int level) {
        engine::QualitySettings::setLevel(level);
        renderer->requestScreenshot(dir.path() / "frame.png");
        runtime->frame(1.0 / 60);
        EXPECT_EQ(renderer->screenshotError().value_or("none"), "");
        const engine::GlRenderer::Image& image = renderer->lastScreenshot();
        const auto at = [&](int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
            return image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
        };
        const int ground = at(image.width / 10, image.height / 10),
                  box = at(image.width / 2, image.height / 2);
        Counts counts;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const int b = at(x, y);
                if (b > box + 60 && b < ground - 60) ++counts.blended;
                if (b == ground) ++counts.flat;
            }
        return counts;
    }

    test::TempDirectory dir;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    engine::GlRenderer* renderer = nullptr;
};

TEST_F(EdgeFilterDrawing, HighBlendsASlantedEdgeAndKeepsFlatGround) {
    const Counts medium = draw(1);
    const Counts high = draw(2);
    EXPECT_LT(medium.blended, 40) << "without the filter the edge steps";
    EXPECT_GT(high.blended, medium.blended + 400) << "blended pixels along the box's four edges";
    EXPECT_GT(high.flat, medium.flat * 9 / 10) << "the open ground keeps its colour";
}

}  // namespace
