#pragma once
// Drawing tests that read the ground back from screenshots: a hidden window, a runtime whose
// camera looks straight down from cameraHeight metres (60° field of view), the GL renderer, and
// the pixel where a ground point appears. Skips with the reason where no display or GL 3.3 can
// be had. A test builds its scene in build(), inside the runtime's assembly.
#include <gtest/gtest.h>

#include <array>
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

namespace test {

class TopDownView : public ::testing::Test {
protected:
    static constexpr float cameraHeight = 20;  // m above the ground

    void SetUp() override {
        if (VirtualDisplay::name().empty())
            GTEST_SKIP() << "no display: " << VirtualDisplay::problem();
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
            build();
        });
        renderer = &runtime->service<engine::GlRenderer>(*window);
        runtime->frame(1.0 / 60);
    }
    void TearDown() override {
        runtime.reset();
        window.reset();
    }
    virtual void build() {}

    // An 80 m square of ground whose top is y = 0, in `color`.
    static void ground(engine::Color color) {
        engine::SceneObject& o = engine::SceneObject::create("Ground");
        scenes::ProceduralMeshes::attach(
            o, scenes::ProceduralMeshes::box({80, 1, 80}, {0, -0.5f, 0}, "Ground"),
            std::make_shared<engine::Material>("Ground", color));
    }

    // Draws a frame at the quality level in force and keeps its pixels.
    const engine::GlRenderer::Image& draw() {
        renderer->requestScreenshot(dir.path() / "frame.png");
        runtime->frame(1.0 / 60);
        EXPECT_EQ(renderer->screenshotError().value_or("none"), "");
        return renderer->lastScreenshot();
    }
    const engine::GlRenderer::Image& draw(int qualityLevel) {
        engine::QualitySettings::setLevel(qualityLevel);
        return draw();
    }

    // The red, green and blue of the last frame's pixel where ground point (x, 0, z) appears.
    std::array<int, 3> pixelAt(float x, float z) const {
        const engine::GlRenderer::Image& image = renderer->lastScreenshot();
        const float half = cameraHeight * 0.57735f;  // tan 30°: the ground seen either side
        const int px = image.width / 2 + static_cast<int>(x / half * image.height / 2);
        const int py = image.height / 2 - static_cast<int>(z / half * image.height / 2);
        const std::size_t at =
            (static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) +
             static_cast<std::size_t>(px)) *
            4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
    }
    // Its brightness, 0..765.
    int brightnessAt(float x, float z) const {
        const auto [r, g, b] = pixelAt(x, z);
        return r + g + b;
    }

    TempDirectory dir;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    engine::GlRenderer* renderer = nullptr;
};

}  // namespace test
