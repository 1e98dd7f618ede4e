// The player's steering calibration, stored in a real progress store and read by the shipped
// controls when they start: what each setting does to the steering the car gets from fingers
// and tilt, the stored defaults steering bit for bit as shipped, refused stored values, the
// mirrored layout, and a calibration changed while the controls run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiRect.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/controls/SteeringCalibration.h"
#include "tests/game/vehicle/controls/ControlsOnCar.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace keys = game::keys;
using controls_test::ControlsOnCar;
using controls_test::Scheme;
using engine::ProgressStore;
using engine::Vector2;
using game::SteeringCalibration;

// A store in a temporary directory, current for the test.
class Calibrated : public ::testing::Test {
protected:
    Calibrated() : store(std::make_unique<ProgressStore>(dir.path())) {
        ProgressStore::setCurrent(store.get());
        engine::Log::clear();
    }
    // Starts the controls on a car in `scheme` and steers with `steer`; the car's steering.
    float steerWith(Scheme scheme, const std::function<void(ControlsOnCar&)>& steer) {
        ControlsOnCar s;
        s.scheme(scheme);
        steer(s);
        return s.car->steerInput;
    }

    test::TempDirectory dir;
    std::unique_ptr<ProgressStore> store;
};

void holdRightBriefly(ControlsOnCar& s) {
    s.ui.press("RightButton");
    s.ui.runFrames(4);
}
void tiltSlightly(ControlsOnCar& s) {
    s.tilt(0.05f);
}
void tiltFurther(ControlsOnCar& s) {
    s.tilt(0.3f);
}
// Where the right button is in the shipped layout, whatever is there now.
void holdWhereTheRightButtonShips(ControlsOnCar& s) {
    s.ui.pressAt({290, 110});
    s.ui.runFrames(30);
}

struct SettingCase {
    const char* setting;
    std::function<void(ProgressStore&)> calibrate;
    Scheme scheme;
    std::function<void(ControlsOnCar&)> steer;
    float shipped;     // the car's steering with nothing stored
    float calibrated;  // with the setting stored
};

class CalibratedSteering : public Calibrated, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(CalibratedSteering, ChangesWhatTheCarSteersFromShipped) {
    const SettingCase& c = GetParam();
    EXPECT_NEAR(steerWith(c.scheme, c.steer), c.shipped, 1e-4f) << "nothing stored";
    c.calibrate(*store);
    EXPECT_NEAR(steerWith(c.scheme, c.steer), c.calibrated, 1e-4f) << c.setting;
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning), 0u);
}

auto storeFloat(std::string_view key, float value) {
    return [key, value](ProgressStore& s) { s.setFloat(key, value); };
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CalibratedSteering,
    ::testing::Values(
        // Sensitivity: the stick and the tilt give that much more, never past full lock; the
        // wheel locks after 1 / sensitivity of its 270 degrees; the buttons rise that much
        // faster (3 per second shipped, 0.05 a frame: the car has four frames' worth).
        SettingCase{"sensitivity 1.5, stick half right", storeFloat(keys::Sensitivity, 1.5f),
                    Scheme::Joystick, controls_test::pushStickHalfRight, 0.5f, 0.75f},
        SettingCase{"sensitivity 2, tilt 0.2 g", storeFloat(keys::Sensitivity, 2), Scheme::Gyro,
                    controls_test::tiltRight, 0.4f, 0.8f},
        SettingCase{"sensitivity 2, tilt 0.3 g reaches full lock", storeFloat(keys::Sensitivity, 2),
                    Scheme::Gyro, tiltFurther, 0.6f, 1.0f},
        SettingCase{"sensitivity 2, a quarter turn of the wheel (lock at 135)",
                    storeFloat(keys::Sensitivity, 2), Scheme::SteeringWheel,
                    controls_test::turnWheelQuarter, 0.33f, 0.67f},
        SettingCase{"sensitivity 0.5, a quarter turn of the wheel (lock at 540)",
                    storeFloat(keys::Sensitivity, 0.5f), Scheme::SteeringWheel,
                    controls_test::turnWheelQuarter, 0.33f, 0.17f},
        SettingCase{"sensitivity 2, the right button held four frames",
                    storeFloat(keys::Sensitivity, 2), Scheme::TouchScreen, holdRightBriefly, 0.2f,
                    0.4f},
        SettingCase{"sensitivity 2, the right button held: full lock, no more",
                    storeFloat(keys::Sensitivity, 2), Scheme::TouchScreen, controls_test::holdRight,
                    1.0f, 1.0f},
        // Dead zone 0.2: nothing inside it, the rest stretched to (x − 0.2) / 0.8.
        SettingCase{"dead zone 0.2, stick half right", storeFloat(keys::SteeringDeadZone, 0.2f),
                    Scheme::Joystick, controls_test::pushStickHalfRight, 0.5f, 0.375f},
        SettingCase{"dead zone 0.2, tilt 0.05 g", storeFloat(keys::SteeringDeadZone, 0.2f),
                    Scheme::Gyro, tiltSlightly, 0.1f, 0.0f},
        SettingCase{"dead zone 0.2, a quarter turn of the wheel",
                    storeFloat(keys::SteeringDeadZone, 0.2f), Scheme::SteeringWheel,
                    controls_test::turnWheelQuarter, 0.33f, 0.1625f},
        SettingCase{"dead zone 0.2, the buttons have none",
                    storeFloat(keys::SteeringDeadZone, 0.2f), Scheme::TouchScreen, holdRightBriefly,
                    0.2f, 0.2f},
        // Curve k: x steers (1 − k)·x + k·x³; full lock stays full lock.
        SettingCase{"curve 1, stick half right", storeFloat(keys::SteeringCurve, 1),
                    Scheme::Joystick, controls_test::pushStickHalfRight, 0.5f, 0.125f},
        SettingCase{"curve 0.5, tilt 0.2 g", storeFloat(keys::SteeringCurve, 0.5f), Scheme::Gyro,
                    controls_test::tiltRight, 0.4f, 0.232f},
        SettingCase{"curve 1, the right button held four frames",
                    storeFloat(keys::SteeringCurve, 1), Scheme::TouchScreen, holdRightBriefly, 0.2f,
                    0.008f},
        SettingCase{"curve 1, the right button held", storeFloat(keys::SteeringCurve, 1),
                    Scheme::TouchScreen, controls_test::holdRight, 1.0f, 1.0f},
        // Re-centred tilt: the phone steers by how far it leans from the stored centre.
        SettingCase{"tilt centred at 0.2 g, tilt 0.2 g", storeFloat(keys::TiltCentre, 0.2f),
                    Scheme::Gyro, controls_test::tiltRight, 0.4f, 0.0f},
        SettingCase{"tilt centred at −0.1 g, tilt 0.2 g", storeFloat(keys::TiltCentre, -0.1f),
                    Scheme::Gyro, controls_test::tiltRight, 0.4f, 0.6f},
        // Mirrored: the brake is where the right button was; every control still steers the
        // way it says.
        SettingCase{"mirrored, a finger where the right button ships",
                    [](ProgressStore& s) { s.setInt(keys::MirroredControls, 1); },
                    Scheme::TouchScreen, holdWhereTheRightButtonShips, 1.0f, 0.0f},
        SettingCase{"mirrored, the right button",
                    [](ProgressStore& s) { s.setInt(keys::MirroredControls, 1); },
                    Scheme::TouchScreen, controls_test::holdRight, 1.0f, 1.0f},
        SettingCase{"mirrored, a quarter turn of the wheel",
                    [](ProgressStore& s) { s.setInt(keys::MirroredControls, 1); },
                    Scheme::SteeringWheel, controls_test::turnWheelQuarter, 0.33f, 0.33f},
        SettingCase{"mirrored, stick half right",
                    [](ProgressStore& s) { s.setInt(keys::MirroredControls, 1); }, Scheme::Joystick,
                    controls_test::pushStickHalfRight, 0.5f, 0.5f}),
    [](const ::testing::TestParamInfo<SettingCase>& param) {
        std::string name;
        for (const char* c = param.param.setting; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name + "_" + std::to_string(param.index);
    });

// Frame by frame in every scheme: steering in, letting go, and every source at once.
std::vector<float> steeringTrace() {
    ControlsOnCar s;
    std::vector<float> trace;
    const auto record = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            s.ui.runFrames(1);
            trace.push_back(s.car->steerInput);
        }
    };
    s.ui.press("RightButton", 0);
    record(12);
    s.ui.release(0);
    record(8);
    s.scheme(Scheme::Gyro);
    for (float tilt : {0.07f, -0.31f, 0.66f}) {
        s.tilt(tilt);
        record(2);
    }
    s.scheme(Scheme::SteeringWheel);
    controls_test::turnWheelQuarter(s);
    record(3);
    s.ui.release(0);
    record(10);
    s.scheme(Scheme::Joystick);
    s.ui.drag("Joystick", {37, 11}, 7, 0, false);
    record(3);
    s.ui.release(0);
    record(2);
    return trace;
}

TEST_F(Calibrated, StoredDefaultsSteerBitForBitAsNothingStored) {
    const std::vector<float> shipped = steeringTrace();
    store->setFloat(keys::Sensitivity, 1);
    store->setFloat(keys::SteeringDeadZone, 0);
    store->setFloat(keys::SteeringCurve, 0);
    store->setFloat(keys::TiltCentre, 0);
    store->setInt(keys::MirroredControls, 0);
    EXPECT_EQ(steeringTrace(), shipped);
    // The menu's "never set" steers as shipped too.
    store->setFloat(keys::Sensitivity, 0);
    EXPECT_EQ(steeringTrace(), shipped);
}

struct BadValue {
    std::string_view key;
    float value;  // stored as an int for "MirroredControls"
};

class RefusedCalibration : public Calibrated, public ::testing::WithParamInterface<BadValue> {};

TEST_P(RefusedCalibration, SteersWithTheDefaultAndWarnsOnce) {
    const BadValue& c = GetParam();
    if (c.key == keys::MirroredControls) {
        store->setInt(c.key, static_cast<int>(c.value));
    } else {
        store->setFloat(c.key, c.value);
    }
    EXPECT_NEAR(steerWith(Scheme::Joystick, controls_test::pushStickHalfRight), 0.5f, 1e-4f);
    EXPECT_NEAR(steerWith(Scheme::Gyro, controls_test::tiltRight), 0.4f, 1e-4f);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "\"" + std::string(c.key) + "\""), 1u);
    EXPECT_EQ(SteeringCalibration::stored().mirrored, false);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning), 1u) << "once, however often read";
    const float kept = c.key == keys::MirroredControls ? static_cast<float>(store->getInt(c.key))
                                                       : store->getFloat(c.key);
    EXPECT_EQ(kept, c.value) << "the stored value is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedCalibration,
    ::testing::Values(BadValue{keys::Sensitivity, 5}, BadValue{keys::Sensitivity, 0.05f},
                      BadValue{keys::Sensitivity, -1}, BadValue{keys::SteeringDeadZone, 0.9f},
                      BadValue{keys::SteeringDeadZone, -0.1f}, BadValue{keys::SteeringCurve, 2},
                      BadValue{keys::TiltCentre, -1.5f}, BadValue{keys::MirroredControls, 2}));

// Every control's screen rect, by name.
std::vector<std::pair<std::string, std::array<Vector2, 4>>> layout(const ControlsOnCar& s) {
    std::vector<std::pair<std::string, std::array<Vector2, 4>>> rects;
    for (engine::Transform* child : s.panel->transform().children()) {
        const auto* rect = child->sceneObject().getComponent<engine::UiRect>();
        rects.emplace_back(child->sceneObject().name(), rect->screenCorners());
    }
    return rects;
}

// The controls on a 20:9 phone, wider than the reference canvas, so they keep to their corners.
struct ControlsOnPhone : ControlsOnCar {
    ControlsOnPhone() { engine::Screen::setSize(2400, 1080); }
};

TEST_F(Calibrated, AMirroredLayoutMirrorsEveryControlButKeepsLeftLeftOfRight) {
    const auto shipped = layout(ControlsOnPhone());
    store->setInt(keys::MirroredControls, 1);
    ControlsOnPhone s;
    const auto mirrored = layout(s);
    ASSERT_EQ(mirrored.size(), shipped.size());
    const auto mirrorOf = [](const std::string& name) {
        return name == "LeftButton" ? "RightButton" : name == "RightButton" ? "LeftButton" : name;
    };
    for (std::size_t i = 0; i < mirrored.size(); ++i) {
        const auto& [name, corners] = mirrored[i];
        SCOPED_TRACE(name);
        const auto counterpart = std::find_if(shipped.begin(), shipped.end(), [&](const auto& r) {
            return r.first == mirrorOf(name);
        });
        // Reflected about the middle: left edge becomes right edge.
        EXPECT_NEAR(corners[0].x, 2400 - counterpart->second[2].x, 1e-2f);
        EXPECT_NEAR(corners[2].x, 2400 - counterpart->second[0].x, 1e-2f);
        EXPECT_NEAR(corners[0].y, counterpart->second[0].y, 1e-2f);
        EXPECT_NEAR(corners[2].y, counterpart->second[2].y, 1e-2f);
    }
    EXPECT_LT(s.ui.centreOf("LeftButton").x, s.ui.centreOf("RightButton").x);
    EXPECT_GT(s.ui.centreOf("LeftButton").x, 1200) << "the steering is on the right";
    EXPECT_LT(s.ui.centreOf("GasButton").x, 1200) << "the pedals on the left";

    // The tilt scheme moves the brake to the left button; it returns to its mirrored place.
    const Vector2 brake = s.pivotOf("BrakeButton");
    s.scheme(Scheme::Gyro);
    EXPECT_LT(Vector2::distance(s.pivotOf("BrakeButton"), s.pivotOf("LeftButton")), 1e-3f);
    s.scheme(Scheme::TouchScreen);
    EXPECT_EQ(s.pivotOf("BrakeButton"), brake);
}

TEST_F(Calibrated, ACalibrationChangedWhileTheControlsRunTakesEffectAtOnce) {
    store->setInt(keys::MirroredControls, 1);
    const auto startedMirrored = layout(ControlsOnPhone());
    store->deleteAll();

    ControlsOnPhone s;
    EXPECT_EQ(SteeringCalibration::changed.handlerCount(), 1u) << "gone panels listen no more";
    s.scheme(Scheme::Joystick);
    controls_test::pushStickHalfRight(s);  // held
    ASSERT_NEAR(s.car->steerInput, 0.5f, 1e-4f);
    SteeringCalibration changed;
    changed.sensitivity = 1.5f;
    SteeringCalibration::changed.raise(changed);
    s.ui.runFrames(1);
    EXPECT_NEAR(s.car->steerInput, 0.75f, 1e-4f);
    s.ui.release();

    changed.mirrored = true;
    SteeringCalibration::changed.raise(changed);
    EXPECT_EQ(layout(s), startedMirrored) << "as if it had started mirrored";
    controls_test::pushStickHalfRight(s);
    EXPECT_NEAR(s.car->steerInput, 0.75f, 1e-4f) << "the stick steers from its new place";
    s.ui.release();
    s.scheme(Scheme::SteeringWheel);
    controls_test::turnWheelQuarter(s);
    EXPECT_NEAR(s.car->steerInput, 0.5f, 1e-4f) << "90 of the wheel's 180 degrees to lock";
}

}  // namespace
