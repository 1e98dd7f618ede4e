/*
 * Checks that creating a ControlsAssigning component applies the stored control choice to the
 * settings, and that its buttons both store and apply a new one. The store and the global settings
 * are replaced before each test. A stored choice has to be written before createSelector, because
 * it takes effect while the scene is assembled.
 */
#include "game/level/ControlsAssigning.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "tests/support/TempDirectory.h"

using engine::ProgressStore;
using game::ControlsAssigning;
using game::Vexa_Settings;
using Mode = game::Vexa_Settings::MobileController;
namespace keys = game::keys;

namespace {

// A scene that holds the selector, over a real store and settings that start on the joystick.
class ControlsScene : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<ProgressStore>(dir.path());
        ProgressStore::setCurrent(store.get());
        Vexa_Settings::instance = std::make_unique<Vexa_Settings>();
        // Neither 0 nor 1 selects the joystick, so finding it afterwards shows that a stored value
        // was passed over.
        Vexa_Settings::instance->mobileController = Mode::Joystick;
    }

    // Runs no frame: the tests read the mode straight after this returns, so the choice must have
    // been applied by then.
    ControlsAssigning& createSelector() {
        ControlsAssigning* selector = nullptr;
        rt.assemble([&] {
            selector = &engine::SceneObject::create("Controls").addComponent<ControlsAssigning>();
        });
        return *selector;
    }
    Mode mode() const { return Vexa_Settings::instance->mobileController; }

    test::TempDirectory dir;
    std::unique_ptr<ProgressStore> store;
    engine::Runtime rt;
};

struct StoredCase {
    const char* name;
    std::optional<int> stored;
    Mode mode;
};

class ControlsAssigningStored : public ControlsScene,
                                public ::testing::WithParamInterface<StoredCase> {};

TEST_P(ControlsAssigningStored, CreationAppliesTheStoredChoice) {
    if (GetParam().stored) store->setInt(keys::Controls, *GetParam().stored);
    createSelector();
    EXPECT_EQ(mode(), GetParam().mode);
}

// An unset key acts like 0 and gives touch, while 3 and -1, which match no choice, change nothing.
INSTANTIATE_TEST_SUITE_P(Choices, ControlsAssigningStored,
                         ::testing::Values(StoredCase{"Nothing", std::nullopt, Mode::TouchScreen},
                                           StoredCase{"Touch", 0, Mode::TouchScreen},
                                           StoredCase{"Wheel", 1, Mode::SteeringWheel},
                                           StoredCase{"ThreeLeavesTheMode", 3, Mode::Joystick},
                                           StoredCase{"NegativeLeavesTheMode", -1, Mode::Joystick}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ControlsScene, ButtonsStoreTheChoiceAndApplyIt) {
    ControlsAssigning& selector = createSelector();
    // With nothing stored the selector starts on touch, so the wheel button goes first; that way
    // each press changes the mode.
    selector.wheelButton();
    EXPECT_EQ(store->getInt(keys::Controls), 1);
    EXPECT_EQ(mode(), Mode::SteeringWheel);

    selector.TouchButton();
    EXPECT_EQ(store->getInt(keys::Controls), 0);
    EXPECT_EQ(mode(), Mode::TouchScreen);
}

}  // namespace
