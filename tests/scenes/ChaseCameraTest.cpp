// The player camera as the shipped content places it, and its camera file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/camera/Vexa_Camera.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/ChaseCamera.h"
#include "scenes/DriftPadScene.h"
#include "tests/support/TempDirectory.h"

namespace {

using Mode = game::Vexa_Camera::CameraMode;

// The CAMERA button goes chase → hood → top → chase, and each view sits where it should.
TEST(ChaseCamera, TheCameraButtonCyclesThroughThreeViewsOnTheDriftPad) {
    engine::Runtime rt;
    const scenes::DriftPad pad = scenes::assembleDriftPad();
    engine::UiTestInput ui(rt);
    ui.runFrames(10);
    game::Vexa_Camera& camera = pad.registry->activePlayerCamera.get();
    const engine::Transform& car = pad.car.root->transform();
    // The cycle is counted from the chase view, so a different starting mode would make each later
    // check meaningless.
    ASSERT_EQ(camera.cameraMode, Mode::TPS);

    ui.tap("CameraButton");
    // Frames must run after the tap so that the camera has moved before its position is read.
    ui.runFrames(2);
    EXPECT_EQ(camera.cameraMode, Mode::FPS);
    // Measured in the car's own frame, so the limits hold whichever way the car stands on the pad.
    const engine::Vector3 hood = car.inverseTransformPoint(camera.transform().position());
    EXPECT_GT(hood.z, 0.5f) << "ahead of the middle, over the bonnet";
    EXPECT_LT(hood.y, 1.2f);

    ui.tap("CameraButton");
    ui.runFrames(2);
    EXPECT_EQ(camera.cameraMode, Mode::TOP);
    // A height difference in world space, which holds wherever the car rests. Only the height of
    // the top view is checked.
    EXPECT_NEAR(camera.transform().position().y - car.position().y, 18, 0.01f);

    ui.tap("CameraButton");
    ui.runFrames(2);
    EXPECT_EQ(camera.cameraMode, Mode::TPS);
}

// One faulty camera file: the test's name, the JSON text, and the JSON pointer the error must
// carry.
struct BadCamera {
    const char* name;
    const char* file;
    const char* pointer;
};

class ChaseCameraFile : public ::testing::TestWithParam<BadCamera> {};

TEST_P(ChaseCameraFile, ABadValueIsRefusedWithItsPointer) {
    test::TempDirectory content;
    // Must come before the read, because the bare name camera.json is looked up in this directory.
    engine::setContentDirectory(content.path());
    const auto file = content.path() / "camera.json";
    std::ofstream(file) << GetParam().file;
    try {
        scenes::readChaseCamera("camera.json");
        // Reaching the next line means the bad file was accepted. An exception of another type is
        // not caught here and fails the test through the framework.
        ADD_FAILURE() << "accepted " << GetParam().file;
    } catch (const engine::ContentError& e) {
        // The error must give the full path, not the short name that was passed in.
        EXPECT_EQ(e.file(), file.string());
        EXPECT_EQ(e.pointer(), GetParam().pointer) << e.what();
    }
}

// Each file holds a single bad value, so the pointer can only mean that one. The key top occurs
// both as a flag under views and as an object of its own, and the pointer tells them apart. The
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChaseCameraFile,
    ::testing::Values(BadCamera{"UnknownView", R"({"views": {"roof": true}})", "/views/roof"},
                      BadCamera{"NotAFlag", R"({"views": {"top": 1}})", "/views/top"},
                      BadCamera{"GroundLevelTop", R"({"top": {"height": 0}})", "/top/height"},
                      BadCamera{"FlatFieldOfView", R"({"top": {"fieldOfView": 180}})",
                                "/top/fieldOfView"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
