// The shipped control panel on the drift pad: every scheme's controls on screen and apart, bad
// control roles refused, and the car driven by fingers on the controls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/controls/Vexa_MobileButtons.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/DriftPadScene.h"
#include "scenes/MobileControls.h"
#include "scenes/PanelFile.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using game::Vexa_Settings;

// The drift pad with the shipped settings (on-screen controls, touch buttons), settled on its
// wheels, its car registered as the player.
struct PadWithControls {
    // The screen size is set before the pad is assembled, so the controls are built for the size
    // under test. The panel is looked up last and stays null if the scene has none, which the
    // layout test asserts first.
    explicit PadWithControls(int screenWidth = 1280, int screenHeight = 720) {
        engine::Screen::setSize(screenWidth, screenHeight);
        pad = scenes::assembleDriftPad();
        car = pad.car.controller;
        ui.runFrames(30);
        panel = rt.findObjectOfType<game::Vexa_MobileButtons>();
    }
    // Declared before ui, whose initialiser binds to it: members are built in this order and
    // destroyed in reverse, so the runtime outlives the test input that drives it.
    engine::Runtime rt;
    engine::UiTestInput ui{rt};
    scenes::DriftPad pad;
    game::Vexa_CarControllerV3* car = nullptr;
    game::Vexa_MobileButtons* panel = nullptr;
};

// One screen size for the layout test. Its values go straight to the fixture, so another screen
// needs only another row in the suite below.
struct ScreenCase {
    int width, height;  // px
};

class MobileControlsLayoutOnScreen : public ::testing::TestWithParam<ScreenCase> {};

// In every scheme each shown control lies on the screen, takes a finger at its centre, and
// covers no other shown control (the camera drag area lies under them by design).
TEST_P(MobileControlsLayoutOnScreen, EverySchemesControlsAreOnScreenApartAndTouchable) {
    PadWithControls s(GetParam().width, GetParam().height);
    ASSERT_NE(s.panel, nullptr) << "the pad carries the controls";
    // The fixture's car must be the registered player vehicle. Otherwise switching on its boost
    // below could leave the controls following another car, or none.
    ASSERT_EQ(game::Vexa_SceneManager::Instance()->activePlayerVehicle.tryGet(), s.car);
    s.car->useNOS = true;  // so the boost buttons show
    const auto& events = s.rt.service<engine::EventSystem>();
    // The size is read back from the engine in pixels, the unit of the corners compared with it
    // below.
    const auto screen = Vector2{static_cast<float>(s.rt.service<engine::Screen>().width()),
                                static_cast<float>(engine::Screen::height())};
    // Schemes are numbered 0 to 3. The panel is switched in place within one scene, so each pass
    // also checks that a scheme comes up properly after the one before it.
    for (int scheme = 0; scheme < 4; ++scheme) {
        SCOPED_TRACE("scheme " + std::to_string(scheme));
        s.panel->SetMobileController(scheme);
        s.ui.runFrames(2);
        // Filled anew for each scheme, so controls are compared only with those shown at the same
        // time.
        std::vector<const engine::UiRect*> shown;
        for (engine::Transform* child : s.panel->transform().children()) {
            SceneObject& control = child->sceneObject();
            // Controls of the other schemes stay in the tree with their own flag off; they are
            // skipped because they may share the same spot.
            if (!control.activeSelf()) continue;
            const auto* rect = control.getComponent<engine::UiRect>();
            for (Vector2 corner : rect->screenCorners()) {
                EXPECT_GE(corner.x, 0) << control.name();
                EXPECT_GE(corner.y, 0) << control.name();
                EXPECT_LE(corner.x, screen.x) << control.name();
                EXPECT_LE(corner.y, screen.y) << control.name();
            }
            // The topmost handler at the centre must be this very control, so one that is covered
            // there, or that takes no touches, fails. CameraDrag is held to this as well: its
            // centre has to stay clear of the controls lying over it.
            EXPECT_EQ(events.handlerObjectAt(rect->screenCentre()), &control) << control.name();
            if (control.name() != "CameraDrag") shown.push_back(rect);
        }
        // Guards the loops below, which would pass without checking anything if no control were
        // shown.
        EXPECT_GE(shown.size(), 6u);
        // Starting j after i visits each pair once and never compares a control with itself; six
        // controls give 15 pairs.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // Corner 0 is used as the one with the smallest x and y, corner 2 as the one with
                // the largest. Two rects are apart if one ends before the other begins on either
                // axis. Touching edges count as apart: x from 0 to 100 beside x from 100 to 200
                // passes, as 100 <= 100.
                const auto a = shown[i]->screenCorners(), b = shown[j]->screenCorners();
                const bool apart =
                    a[2].x <= b[0].x || b[2].x <= a[0].x || a[2].y <= b[0].y || b[2].y <= a[0].y;
                EXPECT_TRUE(apart) << shown[i]->name() << " covers " << shown[j]->name();
            }
        }
    }
}

// The reference screen, a 20:9 phone and a 4:3 tablet.
INSTANTIATE_TEST_SUITE_P(Screens, MobileControlsLayoutOnScreen,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{2400, 1080},
                                           ScreenCase{2048, 1536}));

// One refused layout. The pointer is compared whole, the expected text only as a part of the
// message, so wording around it may change freely.
struct BadLayout {
    const char* why;
    const char* json;
    const char* pointer;   // of the refused value
    const char* expected;  // part of what the message says was expected
};

class MobileControlsBadLayout : public ::testing::TestWithParam<BadLayout> {};

TEST_P(MobileControlsBadLayout, IsRefusedWithWhereAndWhat) {
    const BadLayout& c = GetParam();
    // Parsed outside the try block, since each case has to be well-formed JSON; the name given
    // here is the one the error must report.
    const auto document = engine::ContentDocument::parse(c.json, "bad_layout.json");
    try {
        // Reading checks the widgets and the role check follows on its result. Either may refuse
        // the layout, and the test does not tell which one did.
        scenes::checkControlRoles(scenes::PanelFile::read(document.root()));
        FAIL() << c.why << ": accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), "bad_layout.json");
        EXPECT_EQ(e.pointer(), c.pointer) << c.why << ": " << e.what();
        EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.why << ": " << e.what();
    }
}

// Three widgets that complete a case, so its one mistake is what gets refused. The literals join
// into one string with no comma at either end: a case adds its own before or after it. A widget
// put in front is therefore number 0, and one put behind is number 3.
#define BUTTONS                                                 \
    R"({"type": "pedal", "role": "brakeButton", "name": "B"},)" \
    R"({"type": "pedal", "role": "leftButton", "name": "L"},)"  \
    R"({"type": "pedal", "role": "rightButton", "name": "R"})"

// Where a role or name is repeated, the later widget is refused: L2 is the fourth, hence
// /widgets/3/role. A missing role has no value to point at, so the pointer stops at the list,
// /widgets. For pairs the last part is the index: size [100, 0] fails at size/1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MobileControlsBadLayout,
    ::testing::Values(
        BadLayout{"no brake", R"({"widgets": [{"type": "pedal", "role": "leftButton", "name": "L"},
                                  {"type": "pedal", "role": "rightButton", "name": "R"}]})",
                  "/widgets", "\"brakeButton\""},
        BadLayout{"a role twice", R"({"widgets": [)" BUTTONS R"(, {"type": "pedal",
                  "role": "leftButton", "name": "L2"}]})",
                  "/widgets/3/role", "a role no other widget has"},
        BadLayout{"a name twice", R"({"widgets": [)" BUTTONS R"(, {"type": "pedal",
                  "role": "gasButton", "name": "B"}]})",
                  "/widgets/3/name", "a name no other widget"},
        BadLayout{"unknown role", R"({"widgets": [{"type": "pedal", "role": "horn",
                  "name": "H"}, )" BUTTONS "]}",
                  "/widgets/0/role", "a role of the controls panel"},
        BadLayout{"a pedal role on a plain button", R"({"widgets": [{"type": "button",
                  "role": "gasButton", "name": "G"}, )" BUTTONS "]}",
                  "/widgets/0/role", "the role of a pedal widget"},
        BadLayout{"misspelt key", R"({"widgets": [{"type": "pedal", "role": "gasButton",
                  "name": "G", "colour": "#ffffff"}, )" BUTTONS "]}",
                  "/widgets/0/colour", "no such member"},
        BadLayout{"slider on the wheel", R"({"widgets": [{"type": "steeringWheel",
                  "role": "steeringWheel", "name": "W", "slider": true}, )" BUTTONS "]}",
                  "/widgets/0/slider", "no such member"},
        BadLayout{"anchor off the screen", R"({"widgets": [{"type": "pedal",
                  "role": "gasButton", "name": "G", "rect": {"anchor": [1.5, 0]}}, )" BUTTONS "]}",
                  "/widgets/0/rect/anchor/0", "from 0 to 1"},
        BadLayout{"flat control", R"({"widgets": [{"type": "pedal", "role": "gasButton",
                  "name": "G", "rect": {"size": [100, 0]}}, )" BUTTONS "]}",
                  "/widgets/0/rect/size/1", "> 0"},
        BadLayout{"wheel without travel", R"({"widgets": [{"type": "steeringWheel",
                  "role": "steeringWheel", "name": "W", "maximumAngle": 0}, )" BUTTONS "]}",
                  "/widgets/0/maximumAngle", "> 0"}));

#undef BUTTONS

// The runtime is alive during the call, so anything created before the refusal would be left in
// its object list.
TEST(MobileControlsLayoutFile, AMissingFileIsRefusedAndBuildsNothing) {
    engine::Runtime rt;
    EXPECT_THROW(scenes::assembleMobileControls("ui/no_such_layout.json"), engine::ContentError);
    EXPECT_TRUE(rt.objects().empty());
}

// Only the part of the velocity along the car's nose counts: sliding sideways adds nothing and
// reversing gives a negative speed. The factor turns m/s into km/h, so 10 m/s reads 36.
float forwardSpeedKmh(const game::Vexa_CarControllerV3& car) {
    return Vector3::dot(car.rigid->velocity(), car.transform().forward()) * 3.6f;
}

TEST(MobileControlsOnThePad, HoldingTheGasButtonForThreeSecondsDrivesForwardPastThirty) {
    PadWithControls s;
    const Vector3 start = s.car->transform().position();
    const Vector3 ahead = s.car->transform().forward();
    // The car has to be at rest, so that the speed and distance measured later come from the gas
    // alone.
    ASSERT_LT(s.car->rigid->velocity().magnitude(), 0.1f);

    s.ui.hold("GasButton", 3.0);
    const float speed = forwardSpeedKmh(*s.car);
    const Vector3 moved = s.car->transform().position() - start;
    EXPECT_GT(speed, 30.0f);
    // The dot product with the starting direction gives the distance along it, the cross product
    // the distance away from that line. A move of 20 m ahead and 0.3 m aside gives 20 and 0.3, and
    // passes both checks.
    EXPECT_GT(Vector3::dot(moved, ahead), 10.0f);
    EXPECT_LT(Vector3::cross(moved, ahead).magnitude(), 0.5f) << "straight ahead";
    // Written to the test report for comparing runs; it decides nothing.
    RecordProperty("speedAfterThreeSecondsKmh", std::to_string(speed));

    s.ui.runFrames(13);  // the pedal falls in a fifth of a second
    EXPECT_EQ(s.car->gasInput, 0.0f);
}

TEST(MobileControlsOnThePad, GasWithTheRightButtonTurnsTheCarRight) {
    PadWithControls s;
    const Vector3 ahead = s.car->transform().forward();
    // The second argument is the finger. Two different ones keep both buttons held at once, and
    // each has to be released by its own number.
    s.ui.press("GasButton", 0);
    s.ui.press("RightButton", 1);
    s.ui.runFrames(90);
    EXPECT_EQ(s.car->steerInput, 1.0f);
    // The angle is signed, positive to the right, and is measured between start and end headings
    // only. The upper limit keeps the result well short of half a turn, beyond which the sign
    // would flip and a right turn would read as a left one.
    const float turned = Vector3::signedAngle(ahead, s.car->transform().forward(), Vector3::up());
    EXPECT_GT(turned, 20.0f) << "degrees to the right";
    EXPECT_LT(turned, 170.0f) << "degrees to the right";
    s.ui.release(0);
    s.ui.release(1);
}

}  // namespace

namespace {

// Sliding a held finger from the gas onto the brake brakes, as it would on a phone.
TEST(MobileControlsOnThePad, AFingerSlidFromGasOntoBrakePressesBrakeAndLetsGoOfGas) {
    PadWithControls s;
    s.ui.press("GasButton");
    s.ui.runFrames(60);
    // Gas fully down and brake fully up before the slide, so the swapped values afterwards can
    // only come from the slide.
    ASSERT_EQ(s.car->gasInput, 1.0f);
    ASSERT_EQ(s.car->brakeInput, 0.0f);

    // The same finger moves without being lifted, so the gas has to let go because the finger left
    // it, not because of a release.
    s.ui.moveOnto("BrakeButton");
    s.ui.runFrames(30);
    EXPECT_EQ(s.car->gasInput, 0.0f);
    EXPECT_EQ(s.car->brakeInput, 1.0f);

    // The finger is lifted over the brake, though it first went down on the gas. Both inputs must
    // end at zero, so neither pedal may stay stuck.
    s.ui.release();
    s.ui.runFrames(13);  // a released pedal falls in a fifth of a second
    EXPECT_EQ(s.car->gasInput, 0.0f);
    EXPECT_EQ(s.car->brakeInput, 0.0f);
}

}  // namespace
