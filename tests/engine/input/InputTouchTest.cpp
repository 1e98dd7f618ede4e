/*
 * Drives fingers and the mouse through InputState and compares each frame's touches as one line of
 * text. The fixture's frame() advances the runtime and returns that text, so the sequence of
 * expectations is also the timeline, and adding or removing a call shifts what follows. A touch
 * shows Began first, then Moved or Stationary, and is gone the frame after Ended or Canceled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::InputState;
using engine::Runtime;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only for a value outside the enumerators; without a default case, compilers can warn
    // when a phase is added.
    return "?";
}

// "id:phase@x,y+dx,dy" for each touch of this frame.
std::string describe(const std::vector<Touch>& touches) {
    std::string s;
    for (const Touch& t : touches) {
        if (!s.empty()) s += " ";
        // The casts cut off fractions, so a position of 19.9 would read as 19; the tests use whole
        // numbers.
        s += std::to_string(t.id) + ":" + phaseName(t.phase) + "@" +
             std::to_string(static_cast<int>(t.position.x)) + "," +
             std::to_string(static_cast<int>(t.position.y)) + "+" +
             std::to_string(static_cast<int>(t.movement.x)) + "," +
             std::to_string(static_cast<int>(t.movement.y));
    }
    return s;
}

std::string thisFrame() {
    std::vector<Touch> touches;
    for (int i = 0; i < Input::touchCount(); ++i) touches.push_back(Input::getTouch(i));
    return describe(touches);
}

class InputTouch : public ::testing::Test {
protected:
    Runtime rt;
    InputState& input = rt.service<InputState>();
    std::string frame() {
        rt.frame(1.0 / 60.0);
        return thisFrame();
    }
};

TEST_F(InputTouch, PhasesFollowTheFingerOverFrames) {
    input.touchBegin(1, {10, 10});
    EXPECT_EQ(frame(), "1:Began@10,10+0,0");
    EXPECT_EQ(frame(), "1:Stationary@10,10+0,0");
    input.touchMove(1, {15, 12});
    input.touchMove(1, {20, 20});  // moves of one frame add up
    EXPECT_EQ(frame(), "1:Moved@20,20+10,10");
    EXPECT_EQ(frame(), "1:Stationary@20,20+0,0");
    // The lift has its own position, so the last stretch from 20 to 22 is reported as movement of
    // the Ended touch.
    input.touchEnd(1, {22, 20});
    EXPECT_EQ(frame(), "1:Ended@22,20+2,0");
    EXPECT_EQ(frame(), "");
    EXPECT_THROW(Input::getTouch(0), std::out_of_range);
}

TEST_F(InputTouch, AFingerTooFastForOneFrameStillShowsEveryPhase) {
    input.touchBegin(1, {0, 0});
    input.touchMove(1, {5, 0});
    input.touchEnd(1, {5, 0});
    input.touchBegin(2, {50, 50});  // another finger is not held back
    EXPECT_EQ(frame(), "1:Began@0,0+0,0 2:Began@50,50+0,0");
    // A move and the lift of one frame show together: the end carries the movement.
    EXPECT_EQ(frame(), "1:Ended@5,0+5,0 2:Stationary@50,50+0,0");
    // A cancel brings no position, so the touch ends where it last was.
    input.touchCancel(2);
    EXPECT_EQ(frame(), "2:Canceled@50,50+0,0");
    EXPECT_EQ(frame(), "");
}

TEST_F(InputTouch, ChangesToAFingerThatIsNotDownAreIgnoredWithAWarning) {
    // Empties the log so that the count covers this test alone.
    engine::Log::clear();
    input.touchMove(7, {1, 1});
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "touch 7"), 1u);
}

TEST_F(InputTouch, TheMouseIsAPointerWhileItsLeftButtonIsDown) {
    // Reads pointers() rather than the touches, since that is where the mouse is listed, under id
    // -1.
    auto pointers = [&] {
        rt.frame(1.0 / 60.0);
        return describe(input.pointers());
    };
    input.mouseMove({30, 40});
    EXPECT_EQ(pointers(), "");
    input.mouseDown(engine::MouseButton::left);
    // The move to 30,40 came while the button was up, so the press starts with no movement.
    EXPECT_EQ(pointers(), "-1:Began@30,40+0,0");
    input.mouseMove({35, 40});
    EXPECT_EQ(pointers(), "-1:Moved@35,40+5,0");
    input.mouseUp(engine::MouseButton::left);
    EXPECT_EQ(pointers(), "-1:Ended@35,40+0,0");
    // Must be read before the next frame, because the up flag belongs to the frame that showed
    // Ended.
    EXPECT_TRUE(Input::getMouseButtonUp(engine::MouseButton::left));
    EXPECT_EQ(pointers(), "");
}

}  // namespace
