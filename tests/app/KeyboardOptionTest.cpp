/*
 * Checks how the controller type is chosen from the command line, the number of touch devices and
 * the loaded settings. One test applies the choice to the shared settings instance and reads it
 * back; the table calls the choosing function directly with made-up machines. A last test has the
 * parser refuse two flags that contradict each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ControllerChoice.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace {

using app::ControllerType;
using game::Vexa_Settings;

struct FreshSettings : ::testing::Test {};

TEST_F(FreshSettings, KeyboardSwitchesTheLoadedSettingsAndItsAbsenceKeepsTheShippedOnes) {
    const auto plain = app::parseCommandLine({"--headless"});
    ASSERT_TRUE(plain.options) << plain.error;
    app::applyControllerChoice(*plain.options);
    ASSERT_NE(Vexa_Settings::Instance(), nullptr);
    EXPECT_EQ(Vexa_Settings::Instance()->controllerType, Vexa_Settings::ControllerType::Mobile);

    const auto keyboard = app::parseCommandLine({"--keyboard", "--headless"});
    ASSERT_TRUE(keyboard.options) << keyboard.error;
    EXPECT_TRUE(keyboard.options->keyboard);
    // Drops the instance the first half has used, so the keyboard choice is applied to newly
    // loaded settings and not to a leftover.
    Vexa_Settings::resetInstance();
    app::applyControllerChoice(*keyboard.options);
    EXPECT_EQ(Vexa_Settings::Instance()->controllerType, Vexa_Settings::ControllerType::Keyboard);
}

// One machine and command line with the type expected from them. With no flag and 0 touch devices
// the keyboard wins over Mobile settings; with -1 there is no machine to ask and the settings
// stand.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> args;
    int touchDevices;  // −1: no window
    ControllerType fromSettings;
    ControllerType chosen;
};

class ControllerChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ControllerChoice, FollowsTheCommandLineThenTheMachineThenTheSettings) {
    const auto parsed = app::parseCommandLine(GetParam().args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(app::chooseControllerType(*parsed.options, GetParam().touchDevices,
                                        GetParam().fromSettings),
              GetParam().chosen);
}

constexpr auto keys = ControllerType::Keyboard;
constexpr auto touch = ControllerType::Mobile;
// The forced cases set the flag against the other inputs: --keyboard wins over 2 touch devices,
// and --touch over keyboard settings.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerChoice,
    ::testing::Values(ChoiceCase{"DesktopWithoutTouch", {}, 0, touch, keys},
                      ChoiceCase{"PhoneOrTouchScreen", {}, 1, touch, touch},
                      ChoiceCase{"TouchForcedOnADesktop", {"--touch"}, 0, touch, touch},
                      ChoiceCase{"TouchForcedOverKeyboardSettings", {"--touch"}, -1, keys, touch},
                      ChoiceCase{"KeyboardOnATouchScreen", {"--keyboard"}, 2, touch, keys},
                      ChoiceCase{"HeadlessKeepsTheSettings", {"--headless"}, -1, touch, touch},
                      ChoiceCase{"HeadlessKeepsKeyboardSettings", {"--headless"}, -1, keys, keys}),
    [](const auto& test) { return std::string(test.param.name); });

// Neither flag outranks the other, so the parser returns an error and no options.
TEST(CommandLineControls, KeyboardAndTouchTogetherAreRefused) {
    const auto both = app::parseCommandLine({"--keyboard", "--touch"});
    EXPECT_FALSE(both.options);
    EXPECT_NE(both.error.find("exclude each other"), std::string::npos) << both.error;
}

}  // namespace
