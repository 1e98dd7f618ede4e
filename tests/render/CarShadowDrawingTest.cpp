// The shadow a car casts, per quality level: from the sun's shadow map at Medium and High (on
// the ground where the sun's rays through the car land), from the blob under it at Low.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "scenes/ProceduralMeshes.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using engine::Vector3;

constexpr float cameraHeight = 20;  // m above the ground, looking straight down

class CarShadowDrawing : public ::testing::Test {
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
            scenes::ProceduralMeshes::attach(
                ground, scenes::ProceduralMeshes::box({80, 1, 80}, {0, -0.5f, 0}, "Ground"),
                std::make_shared<engine::Material>("Ground", engine::Color(0.8f, 0.8f, 0.8f, 1)));
            // A 2 m cube held 3 m up by a body, with a blob under it like a car's.
            engine::SceneObject& car = engine::SceneObject::create("Car");
            car.transform().setPosition({0, 4, 0});
            auto& body = car.addComponent<engine::RigidBody>();
            body.setUseGravity(false);
            body.setKinematic(false);
            car.addComponent<engine::BoxCollider>().setSize({2, 2, 2});
            scenes::ProceduralMeshes::attach(
                car, scenes::ProceduralMeshes::box({2, 2, 2}, Vector3::zero(), "Car"),
                std::make_shared<engine::Material>("Paint", engine::Color(0.9f, 0.1f, 0.1f, 1)));
            engine::SceneObject& blob = engine::SceneObject::create("Blob");
            blob.transform().setParent(&car.transform(), false);
            blob.transform().setLocalPosition({0, -3.98f, 0});
            scenes::ProceduralMeshes::attach(
                blob, scenes::ProceduralMeshes::blobShadow(3, 3),
                std::make_shared<engine::Material>("Blob", engine::Color(0, 0, 0, 1)));
            blob.getComponent<engine::MeshRenderer>()->shadow = true;
        });
        renderer = &runtime->service<engine::GlRenderer>(*window);
        runtime->frame(1.0 / 60);
    }
    void TearDown() override {
        runtime.reset();
        window.reset();
    }

    // Brightness 0..765 of the pixel where the ground point (x, 0, z) appears.
    int brightnessAt(float x, float z) {
        const engine::GlRenderer::Image& image = renderer->lastScreenshot();
        const float half = cameraHeight * 0.57735f;
        const int px = image.width / 2 + static_cast<int>(x / half * image.height / 2);
        const int py = image.height / 2 - static_cast<int>(z / half * image.height / 2);
        const std::size_t at = (static_cast<std::size_t>(py) * image.width + px) * 4;
        return image.rgba[at] + image.rgba[at + 1] + image.rgba[at + 2];
    }
    void draw(int level) {
        engine::QualitySettings::setLevel(level);
        renderer->requestScreenshot(dir.path() / "frame.png");
        runtime->frame(1.0 / 60);
        ASSERT_EQ(renderer->screenshotError().value_or("none"), "");
    }

    test::TempDirectory dir;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    engine::GlRenderer* renderer = nullptr;
};

TEST_F(CarShadowDrawing, TheSunsShadowAtMediumAndHighTheBlobAtLow) {
    // The sun's ray through the cube's middle lands beside the cube and its blob.
    const Vector3 down = renderer->lightDirection.normalized();
    const Vector3 landing = Vector3(0, 4, 0) + down * (4 / -down.y);
    const float away = 8;                                             // m, open ground
    for (int level : {1, 2}) {
        draw(level);
        const int open = brightnessAt(-away, -away);
        EXPECT_LT(brightnessAt(landing.x, landing.z), open * 7 / 10) << "level " << level;
        EXPECT_GT(brightnessAt(-1.4f, -1.4f), open - 30)
            << "level " << level << ": no blob on the up-light side";
    }
    draw(0);
    const int open = brightnessAt(-away, -away);
    EXPECT_GT(brightnessAt(landing.x, landing.z), open - 30) << "no sun's shadow at Low";
    EXPECT_LT(brightnessAt(-1.4f, -1.4f), open - 60) << "the blob at Low";
}

}  // namespace
