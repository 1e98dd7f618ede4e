// The mobile controls panel on the shipped layout, driving a car through the event system:
// scheme layouts, what it writes into the player car, and when it writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/camera/Vexa_Camera.h"
#include "game/vehicle/camera/Vexa_CameraRig.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/controls/Vexa_MobileButtons.h"
#include "game/vehicle/controls/Vexa_UIController.h"
#include "game/vehicle/controls/Vexa_UIDrag.h"
#include "game/vehicle/controls/Vexa_UISteeringWheelController.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/MobileControls.h"
#include "tests/game/vehicle/controls/ControlsOnCar.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using game::Vexa_CarControllerV3;
using game::Vexa_MobileButtons;
using game::Vexa_Settings;
using Scheme = Vexa_Settings::MobileController;

using controls_test::ControlsOnCar;
using controls_test::holdRight;
using controls_test::pushStickHalfRight;
using controls_test::tiltRight;
using controls_test::turnWheelQuarter;

// Passed as the second argument of ControlsOnCar by the tests that need a car with boost. Without
// it the panel shows neither NOSButton nor NOSWheelButton.
void withBoost(Vexa_CarControllerV3& car) {
    car.useNOS = true;
}

TEST(MobileControls, TheCarIsTheRegistrysPlayerAndStartsWithNothingPressed) {
    ControlsOnCar s;
    // The other tests read the panel's output from s.car, which means something only if the
    // registry names that same car as the player's.
    ASSERT_EQ(s.registry->activePlayerVehicle.tryGet(), s.car);
    EXPECT_EQ(s.car->gasInput, 0.0f);
    EXPECT_EQ(s.car->steerInput, 0.0f);
    // Boost rests at 1, not 0, so "nothing pressed" has a different value here than for gas and
    // steering.
    EXPECT_EQ(s.car->boostInput, 1.0f);
}

TEST(MobileControls, GasAndGradualGasTogetherWriteTwo) {
    ControlsOnCar s;
    // Two fingers, 0 and 1, so that each control can be let go on its own further down.
    s.ui.press("GasButton", 0);
    s.ui.pressAt(s.rightEndOf("GradualGasSlider"), 1);
    // The button ramps up instead of jumping, and 30 frames are enough for it to reach its full 1.
    s.ui.runFrames(30);
    // The two sources add up, 1 + 1 = 2, and the sum is not cut back to 1 either in the panel or
    // on its way into the car.
    EXPECT_FLOAT_EQ(s.panel->gasInput, 2.0f);
    EXPECT_FLOAT_EQ(s.car->gasInput, 2.0f);
    s.ui.release(0);
    s.ui.runFrames(30);
    EXPECT_FLOAT_EQ(s.car->gasInput, 1.0f) << "the slider alone";
    s.ui.release(1);
    // Two frames are enough here because the slider drops back at once, while the gas button was
    // given 30 frames to run down.
    s.ui.runFrames(2);
    EXPECT_EQ(s.car->gasInput, 0.0f);
}

TEST(MobileControls, BoostStaysBetweenOneAndTwoAndAHalf) {
    ControlsOnCar s({}, withBoost);
    ASSERT_TRUE(s.shown("NOSButton")) << "a car with boost gets the boost button";
    EXPECT_EQ(s.car->boostInput, 1.0f);
    std::vector<float> seen;
    s.ui.press("NOSButton");
    // Sampled after every frame, because a look at the end alone would miss a value that leaves
    // the range during the ramp.
    for (int i = 0; i < 30; ++i) {
        s.ui.runFrames(1);
        seen.push_back(s.car->boostInput);
    }
    // The start of the ramp must not pull the boost below its resting value, so the lowest sample
    // has to be exactly 1.
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 1.0f) << "a light press is no boost";
    EXPECT_EQ(seen.back(), 2.5f);
    // At least one sample strictly between the ends rules out a plain switch from 1 to 2.5.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float b) { return b > 1 && b < 2.5f; }))
        << "the boost follows the button's ramp";
    for (float b : seen) {
        EXPECT_GE(b, 1.0f);
        EXPECT_LE(b, 2.5f);
    }
    s.ui.release();
    s.ui.runFrames(30);
    EXPECT_EQ(s.car->boostInput, 1.0f);
}

TEST(MobileControls, ACarWithoutBoostGetsNoBoostButton) {
    ControlsOnCar s;
    EXPECT_FALSE(s.shown("NOSButton"));
    // The wheel scheme has a boost button of its own, so the missing one in the starting scheme
    // says nothing about it.
    s.scheme(Scheme::SteeringWheel);
    EXPECT_FALSE(s.shown("NOSWheelButton"));
}

// Each scheme shows its own steering control and steers the car with it; the brake takes
// the left button's place in the tilt scheme and returns when the buttons come back.
struct SchemeCase {
    Scheme scheme;
    // Names of scene objects. Gas and brake are left out because the test expects them in every
    // scheme.
    std::vector<const char*> shownControls;
    std::vector<const char*> hiddenControls;
    std::function<void(ControlsOnCar&)> steer;  // steers to the right and keeps steering
    float steerInput;                           // what the car then gets
};

class MobileControlsScheme : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(MobileControlsScheme, ShowsItsControlsAndSteersTheCar) {
    const SchemeCase& c = GetParam();
    ControlsOnCar s({}, withBoost);
    // Taken before the scheme changes, since the tilt scheme moves the brake and this is the place
    // it has to come back to.
    const Vector2 brakeAt = s.pivotOf("BrakeButton");
    s.scheme(c.scheme);
    for (const char* name : c.shownControls) EXPECT_TRUE(s.shown(name)) << name;
    for (const char* name : c.hiddenControls) EXPECT_FALSE(s.shown(name)) << name;
    EXPECT_TRUE(s.shown("GasButton"));
    EXPECT_TRUE(s.shown("BrakeButton"));
    if (c.scheme == Scheme::Gyro) {
        EXPECT_LT(Vector2::distance(s.pivotOf("BrakeButton"), s.pivotOf("LeftButton")), 1e-3f);
    } else {
        EXPECT_EQ(s.pivotOf("BrakeButton"), brakeAt);
    }

    c.steer(s);
    // The tolerance is tight enough to tell the wheel's rounded value from the raw one: 90 / 270
    // is 0.3333, and the car must get 0.33.
    EXPECT_NEAR(s.car->steerInput, c.steerInput, 1e-4f);

    s.scheme(Scheme::TouchScreen);
    // For the touch-screen case the switch changes nothing and the right button is still held, so
    // its steering rightly stays.
    if (c.scheme != Scheme::TouchScreen) {  // the finger stays down throughout
        EXPECT_EQ(s.car->steerInput, 0.0f) << "the scheme's steering is gone with its control";
    }
    EXPECT_TRUE(s.shown("LeftButton"));
    EXPECT_TRUE(s.shown("RightButton"));
    // Compared exactly: the brake has to return to the very same spot, not merely near it.
    EXPECT_EQ(s.pivotOf("BrakeButton"), brakeAt);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, MobileControlsScheme,
    ::testing::Values(SchemeCase{Scheme::TouchScreen,
                                 {"LeftButton", "RightButton", "NOSButton"},
                                 {"SteeringWheel", "Joystick"},
                                 holdRight,
                                 1.0f},
                      SchemeCase{Scheme::Gyro,
                                 {"NOSButton"},
                                 {"LeftButton", "RightButton", "SteeringWheel", "Joystick"},
                                 tiltRight,
                                 0.4f},  // 0.2 g × gyroSensitivity 2
                      SchemeCase{Scheme::SteeringWheel,
                                 {"SteeringWheel", "NOSWheelButton"},
                                 {"LeftButton", "RightButton", "Joystick", "NOSButton"},
                                 turnWheelQuarter,
                                 0.33f},
                      SchemeCase{Scheme::Joystick,
                                 {"Joystick", "NOSButton"},
                                 {"LeftButton", "RightButton", "SteeringWheel"},
                                 pushStickHalfRight,
                                 0.5f}));

TEST(MobileControls, LeavingTheWheelSchemeZeroesTheWheelInTheSameFrame) {
    ControlsOnCar s;
    s.scheme(Scheme::SteeringWheel);
    turnWheelQuarter(s);  // the finger stays on the wheel
    // Steering must be under way first, or the zeros expected below would prove nothing.
    ASSERT_FLOAT_EQ(s.car->steerInput, 0.33f);

    // Called on the panel directly so that the test itself counts the frames: exactly one passes
    // before the checks.
    s.panel->SetMobileController(static_cast<int>(Scheme::TouchScreen));
    s.ui.runFrames(1);
    EXPECT_FALSE(s.shown("SteeringWheel"));
    // The value is followed along its whole path: the wheel's own input, the panel's copy of it
    // and what the car got. A held wheel does not turn back by itself, so the zero has to come
    // from the switch.
    EXPECT_EQ(s.panel->steeringWheel->input, 0.0f);
    EXPECT_EQ(s.panel->steeringWheelInput, 0.0f);
    EXPECT_EQ(s.car->steerInput, 0.0f);
}

TEST(MobileControls, AnUnknownSchemeIndexChangesNothing) {
    ControlsOnCar s;
    s.scheme(Scheme::Joystick);
    // -1 and 4 lie just outside the indices of the four schemes, 99 far outside. Joystick is
    // chosen beforehand so that falling back to the starting scheme would be noticed.
    for (int index : {-1, 4, 99}) {
        s.panel->SetMobileController(index);
        EXPECT_EQ(Vexa_Settings::instance->mobileController, Scheme::Joystick) << index;
    }
}

// With any input source other than the on-screen controls the panel hides them all when it
// starts, switches itself off and never touches the car.
class MobileControlsOff : public ::testing::TestWithParam<Vexa_Settings::ControllerType> {};

TEST_P(MobileControlsOff, HideEveryControlAndWriteNothing) {
    const Vexa_Settings::ControllerType source = GetParam();
    // The source is set through the settings callback, because the panel decides at its start
    // whether to switch itself off.
    ControlsOnCar s([source](Vexa_Settings& settings) { settings.controllerType = source; },
                    withBoost);
    EXPECT_FALSE(s.panel->enabled());
    for (const char* name :
         {"GasButton", "GradualGasSlider", "BrakeButton", "LeftButton", "RightButton",
          "HandbrakeButton", "NOSButton", "NOSWheelButton", "SteeringWheel", "Joystick"})
        EXPECT_FALSE(s.shown(name)) << name;

    // Neither value is a resting one, so a panel that wrote its idle 0 and 1 would be caught as
    // well.
    s.car->steerInput = 0.3f;
    s.car->boostInput = 1.7f;
    // A scheme change and a tilt would both steer the car if the panel were running: 0.5 g at
    // sensitivity 2 is full lock.
    s.panel->SetMobileController(static_cast<int>(Scheme::Gyro));
    s.world.rt.service<engine::InputState>().setTilt({0.5f, 0, 0});
    s.ui.runFrames(5);
    EXPECT_FALSE(s.shown("LeftButton"));
    if (source != Vexa_Settings::ControllerType::Keyboard) {  // the keyboard writes itself
        EXPECT_EQ(s.car->steerInput, 0.3f);
        EXPECT_EQ(s.car->boostInput, 1.7f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, MobileControlsOff,
                         ::testing::Values(Vexa_Settings::ControllerType::Keyboard,
                                           Vexa_Settings::ControllerType::Custom));

struct NoControlCase {
    const char* why;
    std::function<void(Vexa_CarControllerV3&)> takeAway;
    float gasInput;  // the car's own value while the gas button is held
};

class MobileControlsNoControl : public ::testing::TestWithParam<NoControlCase> {};

TEST_P(MobileControlsNoControl, WritesNothingWhileTheCarIsNotTheDriversToControl) {
    ControlsOnCar s({}, withBoost);
    GetParam().takeAway(*s.car);
    s.ui.press("GasButton");
    s.ui.runFrames(30);
    // Compared after 30 frames of holding the button, when a panel that still wrote to the car
    // would have brought it to 1.
    EXPECT_EQ(s.car->gasInput, GetParam().gasInput);
    // Only the writing stops: the panel's own value climbs to 1 as usual, so the block sits
    // between the panel and the car.
    EXPECT_EQ(s.panel->gasInput, 1.0f) << "the panel still reads its controls";
    EXPECT_TRUE(s.panel->canUseNos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MobileControlsNoControl,
    ::testing::Values(NoControlCase{"level over",
                                    [](Vexa_CarControllerV3& car) { car.canControl = false; }, 0},
                      NoControlCase{"replay",
                                    [](Vexa_CarControllerV3& car) {
                                        car.externalController = true;
                                        // Differs from both the idle 0 and the pressed 1, which
                                        // shows that the replay's value is neither overwritten nor
                                        // cleared.
                                        car.gasInput = 0.25f;
                                    },
                                    0.25f}));

TEST(MobileControls, DraggingTheCameraAreaOrbitsTheChaseCamera) {
    ControlsOnCar s;
    game::Vexa_Camera& camera = game::assembleVexaCameraRig({0, 2, -6});
    s.ui.runFrames(3);
    // The camera is created after the controls, so make sure it has become the player's camera
    // before dragging.
    ASSERT_EQ(s.registry->activePlayerCamera.tryGet(), &camera);
    const auto& drag = *s.panel->drag;

    // The last argument keeps the finger down, so isPressing can be checked before the release.
    s.ui.drag("CameraDrag", {100, 40}, 10, 0, false);
    EXPECT_TRUE(drag.isPressing);
    // The orbit adds up over the ten steps to the whole distance: 100 px across gives 100 ×
    // orbitXSpeed × 0.02, however the drag is divided.
    EXPECT_NEAR(camera.orbitX, 100 * camera.orbitXSpeed * 0.02f, 1e-3f);
    // The sign is reversed for the vertical axis: with a positive orbitYSpeed, dragging up by 40
    // px lowers orbitY.
    EXPECT_NEAR(camera.orbitY, 40 * camera.orbitYSpeed * -0.02f, 1e-3f);
    s.ui.release();
    EXPECT_FALSE(drag.isPressing);
}

}  // namespace
