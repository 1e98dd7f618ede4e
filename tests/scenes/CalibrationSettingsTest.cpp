// The steering feel in the shipped settings panel, on a real store and driven by fingers on its
// widgets: the stored calibration shown and every change stored and announced to the controls,
// the preview following a drag, the tilt and the sliders, and a refused stored sensitivity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/frontend/SteeringPreview.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/controls/SteeringCalibration.h"
#include "tests/scenes/StartSceneRun.h"

namespace {

namespace keys = game::keys;
using engine::Vector2;
using game::SteeringCalibration;

class CalibrationSettings : public start_test::StartSceneRun {
protected:
    void openSettings() {
        start();
        tap("SettingButton");
        SteeringCalibration::changed.subscribe(
            [this](const SteeringCalibration& c) { announced.push_back(c); });
    }
    engine::UiRect& rect(const std::string& name) const {
        return *object(name).getComponent<engine::UiRect>();
    }
    float slider(const std::string& name) const {
        return object(name).getComponent<engine::Slider>()->value();
    }
    // The point `fraction` of the way along a widget, half way up.
    Vector2 along(const std::string& name, float fraction) const {
        const auto corners = rect(name).screenCorners();
        return {corners[0].x + (corners[2].x - corners[0].x) * fraction,
                (corners[0].y + corners[2].y) / 2};
    }
    void pressAlong(const std::string& name, float fraction, int finger = 0) {
        ui->pressAt(along(name, fraction), finger);
        ui->release(finger);
    }
    void tilt(float sideways) {
        rt->service<engine::InputState>().setTilt({sideways, -0.9f, 0});
        ui->runFrames(2);
    }
    const game::SteeringPreview& preview() const {
        return *object("SteeringPreview").getComponent<game::SteeringPreview>();
    }

    std::vector<SteeringCalibration> announced;
};

TEST_F(CalibrationSettings, ShowTheStoredCalibrationAndStoreAndAnnounceEveryChange) {
    store->setFloat(keys::SteeringDeadZone, 0.25f);
    store->setFloat(keys::SteeringCurve, 0.5f);
    store->setFloat(keys::TiltCentre, 0.1f);
    store->setInt(keys::MirroredControls, 1);
    openSettings();
    EXPECT_FLOAT_EQ(slider("steeringDeadZone"), 0.25f);
    EXPECT_FLOAT_EQ(slider("steeringCurve"), 0.5f);
    EXPECT_EQ(text("tiltCentreText"), "AT +0.10 G");
    EXPECT_EQ(text("mirroredLayoutText"), "STEERING RIGHT");
    EXPECT_TRUE(announced.empty()) << "showing the stored values changes nothing";

    pressAlong("steeringDeadZone", 0.8f);  // of 0 .. 0.5
    EXPECT_NEAR(store->getFloat(keys::SteeringDeadZone), 0.4f, 1e-3f);
    pressAlong("steeringCurve", 0.25f);
    EXPECT_NEAR(store->getFloat(keys::SteeringCurve), 0.25f, 1e-3f);
    pressAlong("sensitivity", 0.5f);  // of 0.1 .. 2
    EXPECT_NEAR(store->getFloat(keys::Sensitivity), 1.05f, 1e-3f);
    tilt(0.3f);
    tap("RecentreTiltButton");
    EXPECT_FLOAT_EQ(store->getFloat(keys::TiltCentre), 0.3f);
    EXPECT_EQ(text("tiltCentreText"), "AT +0.30 G");
    tap("MirroredLayoutButton");
    EXPECT_EQ(store->getInt(keys::MirroredControls, -1), 0);
    EXPECT_EQ(text("mirroredLayoutText"), "STEERING LEFT");

    // Each change went out with everything else the settings show.
    ASSERT_FALSE(announced.empty());
    const SteeringCalibration& last = announced.back();
    EXPECT_NEAR(last.deadZone, 0.4f, 1e-3f);
    EXPECT_NEAR(last.curve, 0.25f, 1e-3f);
    EXPECT_NEAR(last.sensitivity, 1.05f, 1e-3f);
    EXPECT_FLOAT_EQ(last.tiltCentre, 0.3f);
    EXPECT_FALSE(last.mirrored);

    restart();
    tap("SettingButton");
    EXPECT_NEAR(slider("steeringDeadZone"), 0.4f, 1e-3f);
    EXPECT_NEAR(slider("steeringCurve"), 0.25f, 1e-3f);
    EXPECT_NEAR(slider("sensitivity"), 1.05f, 1e-3f);
    EXPECT_EQ(text("tiltCentreText"), "AT +0.30 G");
    EXPECT_EQ(errors(), 0u);
}

TEST_F(CalibrationSettings, ThePreviewShowsTheSteeringForADragOrTheTiltAsTheSlidersMove) {
    openSettings();
    for (std::string_view key :
         {keys::SteeringDeadZone, keys::SteeringCurve, keys::TiltCentre, keys::MirroredControls})
        EXPECT_FALSE(store->hasKey(key)) << key << ": a fresh install stores only what it changes";
    EXPECT_EQ(preview().output, 0.0f);

    // A finger half way to the right edge: as shipped it steers half.
    ui->pressAt(along("SteeringPreview", 0.75f), 0);
    ui->runFrames(1);
    EXPECT_NEAR(preview().deflection, 0.5f, 1e-3f);
    EXPECT_NEAR(preview().output, 0.5f, 1e-3f);
    EXPECT_EQ(text("SteeringPreviewText"), "DRAG +0.50   STEER +0.50");
    EXPECT_NEAR(rect("SteeringPreviewOutput").size.x, 90, 0.1f) << "half of the bar's half";
    EXPECT_EQ(rect("SteeringPreviewOutput").pivot.x, 0.0f) << "filling to the right";
    EXPECT_NEAR(rect("SteeringPreviewInput").anchoredPosition.x, 90, 0.1f);
    EXPECT_NEAR(rect("SteeringPreviewWheel").rotation, -67.5f, 0.1f) << "clockwise";

    // A second finger moves the dead zone to 0.2 while the first stays on the preview.
    pressAlong("steeringDeadZone", 0.4f, 1);
    EXPECT_NEAR(preview().output, 0.375f, 1e-3f);
    ui->moveTo(along("SteeringPreview", 0.25f), 0);
    ui->runFrames(1);
    EXPECT_NEAR(preview().output, -0.375f, 1e-3f);
    EXPECT_EQ(rect("SteeringPreviewOutput").pivot.x, 1.0f) << "filling to the left";
    ui->release(0);

    // Without a finger the tilt shows: 0.2 g at the settings' two steers per g, then centred.
    tilt(0.2f);
    EXPECT_EQ(text("SteeringPreviewText"), "TILT +0.40   STEER +0.25");
    tap("RecentreTiltButton");
    ui->runFrames(1);
    EXPECT_EQ(text("SteeringPreviewText"), "TILT +0.00   STEER +0.00");
    EXPECT_EQ(errors(), 0u);
}

TEST_F(CalibrationSettings, AStoredSensitivityTheSteeringRefusesShowsAsTheDefaultAndStaysStored) {
    store->setFloat(keys::Sensitivity, 5);
    openSettings();
    EXPECT_EQ(slider("sensitivity"), 1.0f);
    EXPECT_EQ(store->getFloat(keys::Sensitivity), 5.0f);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "\"Sensitivity\" 5"), 1u);
}

}  // namespace
