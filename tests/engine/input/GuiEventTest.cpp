// The GUI phase runs onGui once per pointer event that arrived since the last frame, in
// arrival order, then once for the repaint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GuiEvent.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"

using engine::GuiEvent;
using engine::GuiEventType;
using engine::Vector2;

namespace {

std::string describe(const GuiEvent& e) {
    // Indexed by the enum's value, so the names must stay in the order of GuiEventType.
    const char* names[] = {"down", "drag", "up", "repaint"};
    std::string s = names[static_cast<int>(e.type)];
    if (e.type == GuiEventType::Repaint) return s;
    // The casts cut off fractions, so the tests use whole coordinates.
    s += " " + std::to_string(e.pointerId) + "@" + std::to_string(static_cast<int>(e.position.x)) +
         "," + std::to_string(static_cast<int>(e.position.y));
    if (e.type == GuiEventType::MouseDrag)
        s += "+" + std::to_string(static_cast<int>(e.delta.x)) + "," +
             std::to_string(static_cast<int>(e.delta.y));
    return s;
}

class GuiRecorder : public engine::Behaviour {
public:
    std::vector<std::string> seen;
    // The current event changes from one onGui call to the next, so it is turned into text at
    // once.
    void onGui() override { seen.push_back(describe(GuiEvent::current())); }
};

class GuiEvents : public ::testing::Test {
protected:
    void SetUp() override {
        rt.assemble(
            [&] { recorder = &engine::SceneObject::create("Gui").addComponent<GuiRecorder>(); });
        // Takes the recorder's first frame out of the way, so each test sees only the events it
        // sends.
        frame();  // the recorder starts
    }
    std::vector<std::string> frame() {
        // Emptied before each frame, so the result holds the events of that frame alone.
        recorder->seen.clear();
        rt.frame(1.0 / 60.0);
        return recorder->seen;
    }
    using Events = std::vector<std::string>;

    engine::Runtime rt;
    // Taken from rt, so it must stay declared after it: members are initialised in order of
    // declaration.
    engine::InputState& input = rt.service<engine::InputState>();
    GuiRecorder* recorder = nullptr;
};

TEST_F(GuiEvents, TheMouseGivesDownEachDragAndUpInArrivalOrder) {
    // Moving with no button held gives no event; it only sets the position that the down reports.
    // The mouse appears as pointer -1.
    input.mouseMove({100, 100});
    input.mouseDown(engine::MouseButton::left);
    EXPECT_EQ(frame(), (Events{"down -1@100,100", "repaint"}));

    input.mouseMove({110, 100});
    input.mouseMove({110, 130});
    input.mouseMove({110, 130});  // no movement, no drag
    // Each delta is measured from the previous event and not from the start of the frame:
    // (100,100) to (110,100) is 10,0, then (110,130) is 0,30.
    EXPECT_EQ(frame(), (Events{"drag -1@110,100+10,0", "drag -1@110,130+0,30", "repaint"}));

    input.mouseUp(engine::MouseButton::left);
    input.mouseMove({200, 200});  // after the up: a move, not a drag
    // The up reports where the pointer was when the button was released, not the later (200,200).
    EXPECT_EQ(frame(), (Events{"up -1@110,130", "repaint"}));
    EXPECT_EQ(frame(), (Events{"repaint"}));
    EXPECT_EQ(GuiEvent::current().type, GuiEventType::Repaint);  // outside the GUI phase
}

// The first finger down owns the GUI events until it lifts. Finger 4 lands while 3 is held, so its
// own begin, moves and end give nothing.
TEST_F(GuiEvents, TouchesGiveTheEventsOfTheFirstFingerOnly) {
    input.touchBegin(3, {50, 60});
    input.touchBegin(4, {500, 60});
    EXPECT_EQ(frame(), (Events{"down 3@50,60", "repaint"}));

    input.touchMove(4, {520, 60});
    input.touchMove(3, {55, 60});
    input.touchMove(3, {55, 70});
    EXPECT_EQ(frame(), (Events{"drag 3@55,60+5,0", "drag 3@55,70+0,10", "repaint"}));

    input.touchEnd(3, {55, 70});
    input.touchMove(4, {540, 60});
    EXPECT_EQ(frame(), (Events{"up 3@55,70", "repaint"}));
    // The second finger does not take over; the next finger down alone does.
    input.touchMove(4, {560, 60});
    input.touchEnd(4, {560, 60});
    EXPECT_EQ(frame(), (Events{"repaint"}));
    input.touchBegin(5, {10, 10});
    // A cancelled touch still ends in an up, so a control that saw the down is not left pressed.
    // As both came between two frames, the down is delivered now and the up one frame later.
    input.touchCancel(5);
    EXPECT_EQ(frame(), (Events{"down 5@10,10", "repaint"}));
    EXPECT_EQ(frame(), (Events{"up 5@10,10", "repaint"}));
}

}  // namespace
