// Skid marks drawn by the GL renderer as they are laid, frame after frame: the strip shows where
// its sections are, the part added in a later frame shows too, and the frame written quad by
// quad looks exactly like the same ring rebuilt whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "game/vehicle/wheels/Vexa_Skidmarks.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using engine::Vector3;

constexpr float cameraHeight = 20;  // m above the ground, looking straight down

struct Drawn {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Brightness 0..765 of the pixel where the ground point (x, 0, z) appears.
    int brightnessAt(float x, float z) const {
        // Field of view 60° vertical, so the ground seen spans ±tan 30° × height vertically.
        const float half = cameraHeight * 0.57735f;
        const int px = width / 2 + static_cast<int>(x / half * static_cast<float>(height) / 2);
        const int py = height / 2 - static_cast<int>(z / half * static_cast<float>(height) / 2);
        const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(px)) *
                               4;
        return rgba[at] + rgba[at + 1] + rgba[at + 2];
    }
};

class SkidmarksDrawing : public ::testing::Test {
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
            eye.transform().setPositionAndRotation({0, cameraHeight, 0},
                                                   engine::Quaternion::euler(90, 0, 0));
            eye.addComponent<engine::Camera>().fieldOfView = 60;
            engine::SceneObject& ground = engine::SceneObject::create("Ground");
            auto mesh = std::make_shared<engine::Mesh>("Ground");
            mesh->setVertices({{-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}, {50, 0, 50}});
            mesh->setNormals(std::vector<Vector3>(4, Vector3{0, 1, 0}));
            mesh->setTriangles({0, 1, 2, 2, 1, 3});  // anticlockwise from above
            ground.addComponent<engine::MeshFilter>().setMesh(mesh);
            ground.addComponent<engine::MeshRenderer>().setSharedMaterial(
                std::make_shared<engine::Material>("Ground", engine::Color(0.8f, 0.8f, 0.8f, 1)));
            marks = &game::Vexa_Skidmarks::createManager();
            marks->markWidth = 1.0f;  // m: some pixels wide from this height
        });
        renderer = &runtime->service<engine::GlRenderer>(*window);
        runtime->frame(1.0 / 60);
    }
    void TearDown() override {
        runtime.reset();
        window.reset();
    }

    // Lays a strip along z = 0 from x0 to x1, a section every half metre.
    void lay(float x0, float x1) {
        for (float x = x0; x <= x1 + 1e-3f; x += 0.5f)
            last = marks->AddSkidMark({x, 0, 0}, {0, 1, 0}, 0.9f, last);
    }
    Drawn draw() {
        renderer->requestScreenshot(dir.path() / "frame.png");
        runtime->frame(1.0 / 60);
        EXPECT_EQ(renderer->screenshotError().value_or("none"), "");
        const engine::GlRenderer::Image& image = renderer->lastScreenshot();
        return {image.width, image.height, image.rgba};
    }

    test::TempDirectory dir;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    engine::GlRenderer* renderer = nullptr;
    game::Vexa_Skidmarks* marks = nullptr;
    int last = -1;
};

TEST_F(SkidmarksDrawing, TheStripShowsAsItIsLaidAndMatchesTheRingRebuiltWhole) {
    const Drawn bare = draw();
    const int ground = bare.brightnessAt(-4, 0);
    ASSERT_GT(ground, 300) << "the ground should be light";

    // Marks are translucent dark rubber: the road shows through them, darkened.
    const auto marked = [&](int brightness) {
        return brightness < ground * 6 / 10 && brightness > ground / 5;
    };
    lay(-8, 0);
    const Drawn first = draw();
    EXPECT_PRED1(marked, first.brightnessAt(-4, 0)) << "the strip laid so far";
    EXPECT_GT(first.brightnessAt(4, 0), ground - 30) << "nothing laid there yet";
    EXPECT_GT(first.brightnessAt(-4, 3), ground - 30) << "beside the strip";

    // The next frames add to the strip; only their quads are written and uploaded.
    for (float x = 0; x < 8; x += 2) {
        lay(x + 0.5f, x + 2);
        runtime->frame(1.0 / 60);
    }
    const Drawn later = draw();
    EXPECT_PRED1(marked, later.brightnessAt(-4, 0));
    EXPECT_PRED1(marked, later.brightnessAt(4, 0)) << "the part added later";

    marks->rebuildMesh();
    const Drawn rebuilt = draw();
    EXPECT_EQ(later.rgba, rebuilt.rgba);
}

}  // namespace
