// Particles drawn by the GL renderer over the scene: a smoke puff shows as a soft round spot
// facing the camera (full in the middle, gone before the corners of its square), and a spark
// adds light to what is behind it.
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
#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using engine::Vector3;

constexpr float cameraHeight = 20;  // m above the ground, looking straight down

class ParticleDrawing : public ::testing::Test {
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
            mesh->setTriangles({0, 1, 2, 2, 1, 3});
            ground.addComponent<engine::MeshFilter>().setMesh(mesh);
            ground.addComponent<engine::MeshRenderer>().setSharedMaterial(
                std::make_shared<engine::Material>("Ground", engine::Color(0.3f, 0.3f, 0.3f, 1)));
            smoke = &engine::SceneObject::create("Smoke").addComponent<engine::ParticleSystem>();
            sparks = &engine::SceneObject::create("Sparks").addComponent<engine::ParticleSystem>();
            for (engine::ParticleSystem* p : {smoke, sparks}) {
                p->lifetime = 100;
                p->lifetimeSpread = 0;
                p->fadeIn = 0;
                p->startSize = p->endSize = 4;  // m
            }
            smoke->startColor = smoke->endColor = engine::Color(1, 1, 1, 1);
            sparks->startColor = sparks->endColor = engine::Color(0.5f, 0.3f, 0, 1);
            sparks->blend = engine::ParticleSystem::Blend::Additive;
        });
        renderer = &runtime->service<engine::GlRenderer>(*window);
        runtime->frame(1.0 / 60);
    }
    void TearDown() override {
        runtime.reset();
        window.reset();
    }

    // The red, green and blue of the pixel where the ground point (x, 0, z) appears.
    std::array<int, 3> pixelAt(float x, float z) {
        const engine::GlRenderer::Image& image = renderer->lastScreenshot();
        const float half = cameraHeight * 0.57735f;
        const int px = image.width / 2 + static_cast<int>(x / half * image.height / 2);
        const int py = image.height / 2 - static_cast<int>(z / half * image.height / 2);
        const std::size_t at = (static_cast<std::size_t>(py) * image.width + px) * 4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
    }
    void draw() {
        renderer->requestScreenshot(dir.path() / "frame.png");
        runtime->frame(1.0 / 60);
        ASSERT_EQ(renderer->screenshotError().value_or("none"), "");
    }

    test::TempDirectory dir;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    engine::GlRenderer* renderer = nullptr;
    engine::ParticleSystem* smoke = nullptr;
    engine::ParticleSystem* sparks = nullptr;
};

TEST_F(ParticleDrawing, SmokeIsASoftRoundPuffAndSparksAddLight) {
    draw();
    const auto ground = pixelAt(-6, 0);
    smoke->emit(1, {-6, 1, 0}, Vector3::zero());
    sparks->emit(1, {6, 1, 0}, Vector3::zero());
    draw();
    const auto puff = pixelAt(-6, 0);
    EXPECT_GT(puff[0], ground[0] + 100) << "white smoke over the dark ground";
    EXPECT_GT(pixelAt(-6, 1.2f)[0], ground[0] + 10) << "still some smoke off its middle";
    EXPECT_LT(pixelAt(-6, 1.2f)[0], puff[0] - 10) << "fading towards its rim";
    // The square's corner lies outside the round puff.
    EXPECT_NEAR(pixelAt(-6 + 1.8f, 1.8f)[0], ground[0], 3);

    const auto spark = pixelAt(6, 0), beside = pixelAt(6, 4);
    EXPECT_NEAR(spark[0], beside[0] + 127, 12) << "added on top of the ground";
    EXPECT_NEAR(spark[2], beside[2], 3) << "no blue to add";
}

}  // namespace
