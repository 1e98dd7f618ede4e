#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace {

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
    Vexa_Settings::resetInstance();
    app::applyControllerChoice(*keyboard.options);
    EXPECT_EQ(Vexa_Settings::Instance()->controllerType, Vexa_Settings::ControllerType::Keyboard);
}

}  // namespace
