// The play command in a real window on a machine without a touch screen (Xvfb has none): the
// car is driven from the keyboard, through SDL key events pushed into the window's event queue,
// and with --touch from the on-screen pedals by the mouse.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "app/WindowRun.h"
#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Screen.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiRect.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/BuildScenes.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowChild.h"

namespace {

constexpr long mostFrames = 3000;  // a keyboard drive gives up here, whatever happened

// Fills in the event as a real key press would, with type and state agreeing and both key codes
// set. A key stays held until the matching release is pushed.
void pushKey(SDL_Keycode key, SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

// A left click held or let go at a point of the screen (px, origin bottom left).
void pushMouse(engine::Vector2 at, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    // SDL counts y from the top and the game's screen from the bottom. With a height of 720, a
    // point at y 140 becomes 580.
    e.button.y = engine::Screen::height() - static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

// Ends the run the way closing the window does, so a drive that has its figures needn't use up its
// remaining frames.
void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// The play command opens the menu; these drives start on the drift pad instead, from a store
// that already holds a quality (so the first-start measurement does not run).
void prepareStore(const std::filesystem::path& data) {
    // The store is a temporary that is gone at the end of this statement, before runWindowed is
    // given the same directory.
    engine::ProgressStore(data).setInt(game::keys::QualitySettings, 1);
}

void openTheDriftPad(engine::Runtime& rt, long frame) {
    if (frame == 0) rt.loadScene(scenes::driftPadSceneIndex);
}

// The result can be null, for instance before the pad's car is there, so callers test it in each
// frame and don't keep it.
game::Vexa_CarControllerV3* playerCar() {
    return game::Vexa_SceneManager::Instance()->activePlayerVehicle.tryGet();
}

// What the window's first frames showed: which controls, and the key hint.
void describeControls(engine::Runtime& rt, std::ostringstream& out) {
    const auto* settings = game::Vexa_Settings::Instance();
    out << "type " << static_cast<int>(settings->controllerType) << "\n";
    out << "hint " << (rt.find("KeyHint") != nullptr) << "\n";
    out << "gasButton " << (rt.find("GasButton") != nullptr) << "\n";
}

// Drives in two hooks: beforeFrame pushes keys, afterFrame measures what the frame did with them.
// They share flickFrame, which is -1 until the car is fast enough and then holds the frame the
// slide was started in. The return value is one "key value" line per figure, for the test to look
// up.
std::string driveWithKeys(const std::filesystem::path& data, bool touchOption, long frames) {
    app::Options options;
    options.dataDir = data.string();
    options.vsync = false;
    options.frames = frames;
    options.touch = touchOption;
    std::ostringstream out;
    long flickFrame = -1;
    int driftingFrames = 0;
    float topSpeed = 0, peakRearSlip = 0;
    app::WindowRunHooks hooks;
    // A fixed step makes frame counts mean game time on a fast or slow machine: 18 frames are 0.3
    // s, 120 are 2 s, and the limit of 3000 is 50 s.
    hooks.frameSeconds = 1.0 / 60;
    prepareStore(data);
    hooks.beforeFrame = [&](engine::Runtime& rt, long frame) {
        openTheDriftPad(rt, frame);
        game::Vexa_CarControllerV3* car = playerCar();
        // Up is not released again, so the throttle stays on through the slide.
        if (frame == 10) pushKey(SDLK_UP, SDL_SCANCODE_UP, true);
        // The check on flickFrame lets this happen once. Without it, the keys would be pushed
        // again in each frame above 60 and the release below would keep moving away.
        if (flickFrame < 0 && car && car->speed >= 60) {
            pushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, true);
            pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
            flickFrame = frame;
        }
        // The handbrake flicks the tail out; throttle and lock then hold the slide.
        if (flickFrame >= 0 && frame == flickFrame + 18)
            pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, false);
        if (flickFrame >= 0 && frame == flickFrame + 120) pushQuit();
    };
    hooks.afterFrame = [&](engine::Runtime& rt, long frame) {
        // By frame 5 the pad has replaced the menu, and no key has been pushed yet, so the
        // controls are seen as the player first finds them.
        if (frame == 5) describeControls(rt, out);
        game::Vexa_CarControllerV3* car = playerCar();
        if (!car) return;
        topSpeed = std::max(topSpeed, car->speed);
        // Only the time after the flick counts, so wheel slip from setting off can't pass for a
        // drift.
        if (flickFrame < 0) return;
        engine::WheelHit hit;
        car->RearRightWheelCollider->wheelCollider().getGroundHit(hit);
        // Sideways slip has a sign for its direction; the absolute value keeps the test
        // independent of the side the tail goes out to.
        peakRearSlip = std::max(peakRearSlip, std::fabs(hit.sidewaysSlip));
        if (car->driftingNow) ++driftingFrames;
    };
    const int status = app::runWindowed(options, hooks);
    out << "status " << status << "\n";
    out << "topSpeed " << topSpeed << "\n";
    out << "flicked " << (flickFrame >= 0) << "\n";
    out << "peakRearSlip " << peakRearSlip << "\n";
    out << "driftingFrames " << driftingFrames << "\n";
    return out.str();
}

std::string driveWithThePedal(const std::filesystem::path& data) {
    app::Options options;
    options.dataDir = data.string();
    options.vsync = false;
    // 200 frames are about 3.3 s, with the pedal held from frame 10. The --touch test gives the
    // keys the same number of frames.
    options.frames = 200;
    options.touch = true;
    std::ostringstream out;
    float topSpeed = 0;
    app::WindowRunHooks hooks;
    hooks.frameSeconds = 1.0 / 60;
    prepareStore(data);
    hooks.beforeFrame = [&](engine::Runtime& rt, long frame) {
        openTheDriftPad(rt, frame);
        // The press is aimed at the button's centre as laid out on screen, and isn't let go. It
        // relies on the button existing, which is what options.touch asks for.
        if (frame == 10)
            pushMouse(rt.find("GasButton")->getComponent<engine::UiRect>()->screenCentre(), true);
    };
    hooks.afterFrame = [&](engine::Runtime& rt, long frame) {
        if (frame == 5) describeControls(rt, out);
        if (game::Vexa_CarControllerV3* car = playerCar())
            topSpeed = std::max(topSpeed, car->speed);
    };
    const int status = app::runWindowed(options, hooks);
    out << "status " << status << "\n";
    out << "topSpeed " << topSpeed << "\n";
    return out.str();
}

// Findings travel as text, so the controller types are compared as the numbers describeControls
// prints.
constexpr int keyboardType = static_cast<int>(game::Vexa_Settings::ControllerType::Keyboard);
constexpr int mobileType = static_cast<int>(game::Vexa_Settings::ControllerType::Mobile);

// The child's findings on the test display; skip names why there is none.
std::map<std::string, std::string> runWindowed(const std::function<std::string()>& body,
                                               std::string& skip) {
    const std::string& display = test::VirtualDisplay::name();
    if (display.empty()) {
        skip = "no X display: " + test::VirtualDisplay::problem();
        return {};
    }
    test::TempDirectory dir;
    auto found = test::runInWindowChild(display, dir.path() / "findings.txt", body);
    if (found.count("skip")) skip = "no GL 3.3 window: " + found["skip"];
    // EXPECT, since gtest's ASSERT macros return without a value and can't be used in a function
    // that returns one. After a throw the caller still gets whatever was found.
    EXPECT_EQ(found.count("throw"), 0u) << found["throw"];
    return found;
}

TEST(DesktopControlsWindow, WithoutATouchScreenHeldUpLeftAndSpaceDriftTheCar) {
    test::TempDirectory data;
    std::string skip;
    auto found = runWindowed([&] { return driveWithKeys(data.path(), false, mostFrames); }, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_FALSE(found.empty());
    auto number = [&](const char* key) { return std::stod(found.at(key)); };
    ASSERT_EQ(number("status"), 0);
    EXPECT_EQ(number("type"), keyboardType);
    EXPECT_EQ(number("hint"), 1) << "the keys are shown";
    EXPECT_EQ(number("gasButton"), 0) << "the pedals are hidden";
    // If the car never got to 60, no slide was tried and the figures below would still be 0.
    // Stopping here reports the speed it did reach.
    ASSERT_EQ(number("flicked"), 1) << "Up alone never reached 60 km/h: " << number("topSpeed");
    EXPECT_GT(number("peakRearSlip"), 0.25);
    // Counted over the 120 frames between flick and quit, so more than a quarter of them must be
    // spent drifting.
    EXPECT_GT(number("driftingFrames"), 30) << "half a second of slide at least";
}

TEST(DesktopControlsWindow, WithTouchTheOnScreenPedalDrivesAndArrowKeysDoNot) {
    test::TempDirectory data;
    std::string skip;
    auto pedal = runWindowed([&] { return driveWithThePedal(data.path()); }, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_FALSE(pedal.empty());
    auto number = [&](const char* key) { return std::stod(pedal.at(key)); };
    ASSERT_EQ(number("status"), 0);
    EXPECT_EQ(number("type"), mobileType);
    EXPECT_EQ(number("hint"), 0);
    EXPECT_EQ(number("gasButton"), 1);
    EXPECT_GT(number("topSpeed"), 15) << "the held gas pedal should have moved the car";

    auto keys = runWindowed([&] { return driveWithKeys(data.path(), true, 200); }, skip);
    ASSERT_FALSE(keys.empty());
    // Up is held here just as in the keyboard drive. In the same 200 frames the pedal had to get
    // the car above 15, so staying under 3 shows the keys are ignored.
    EXPECT_LT(std::stod(keys.at("topSpeed")), 3.0) << "with --touch the keys do not drive";
}

}  // namespace
