// The drift pad shows the hint of the keys when the car is driven from the keyboard, and the
// on-screen pedals when it is driven by touch.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/DriftPadScene.h"

namespace {

using Type = game::Vexa_Settings::ControllerType;

struct HintCase {
    const char* name;
    Type type;
    bool hint;
};

class DriftPadControls : public ::testing::TestWithParam<HintCase> {};

TEST_P(DriftPadControls, ShowTheKeyHintOnlyForTheKeyboard) {
    game::Vexa_Settings::requireInstance().controllerType = GetParam().type;
    engine::Runtime rt;
    scenes::assembleDriftPad();
    rt.runFrames(2, 60);
    const engine::SceneObject* hint = rt.find("KeyHint");
    EXPECT_EQ(hint != nullptr, GetParam().hint);
    EXPECT_EQ(rt.find("GasButton") != nullptr, !GetParam().hint);
    EXPECT_NE(rt.find("CameraButton"), nullptr) << "the camera button serves both";
}

INSTANTIATE_TEST_SUITE_P(Cases, DriftPadControls,
                         ::testing::Values(HintCase{"Keyboard", Type::Keyboard, true},
                                           HintCase{"Touch", Type::Mobile, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
