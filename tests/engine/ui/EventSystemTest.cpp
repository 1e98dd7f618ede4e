/*
 * Plays taps, presses, moves and drags into a small UI scene and checks which widget hears each
 * pointer event, and in what order. A point is resolved to the topmost graphic that accepts hits,
 * and from there to the nearest handler on that object or above it in the hierarchy. The handler
 * that took the press keeps the pointer until its release. Widgets record what they hear as
 * "Name.event" strings, and takeLog() returns and empties that record, so each check sees only the
 * events since the last one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventDispatcher.h"
#include "tests/engine/ui/UiScene.h"

using engine::SceneObject;
using engine::Touch;
using engine::Vector2;
using testing_support::PointerLog;
using Log = std::vector<std::string>;

namespace {

class UiEvents : public ::testing::Test, protected testing_support::UiScene {
protected:
    // The scene is a base class, so its runtime exists before this member is initialised.
    engine::EventSystem& events = rt.service<engine::EventSystem>();

    // An empty result covers two cases: no graphic was hit, or the one that was hit has no enabled
    // handler on it or above it.
    std::string handlerAt(Vector2 pixels) const {
        const SceneObject* o = events.handlerObjectAt(pixels);
        return o ? o->name() : "";
    }
};

TEST_F(UiEvents, APressGoesToTheTopmostWidgetUnderIt) {
    // Back spans 200 to 600 on both axes, so Badge, placed 50 in from its bottom left corner, is
    // centred on (250, 250). Floor spans 0 to 800 but lies on the lowest canvas, so it gets only
    // points the others leave free, such as (700, 700).
    PointerLog& back = widget("Back", {400, 400}, {400, 400});
    widget("Front", {500, 400});                               // later sibling: above Back
    widget("Badge", {50, 50}, {60, 60}, &back.sceneObject());  // child: above its parent
    // Canvases stack by sort order, whatever order they were made in.
    SceneObject& overlay = SceneObject::create("Overlay");
    overlay.addComponent<engine::Canvas>().sortOrder = 1;
    SceneObject& under = SceneObject::create("Under");
    under.addComponent<engine::Canvas>().sortOrder = -1;
    widget("Popup", {300, 500}, {100, 100}, &overlay);
    widget("Floor", {400, 400}, {800, 800}, &under);

    struct Case {
        Vector2 at;
        const char* handler;
    };
    for (const Case& c :
         {Case{{500, 400}, "Front"}, Case{{250, 250}, "Badge"}, Case{{300, 300}, "Back"},
          Case{{300, 500}, "Popup"}, Case{{700, 700}, "Floor"}, Case{{1200, 700}, ""}}) {
        SCOPED_TRACE(c.handler);
        EXPECT_EQ(handlerAt(c.at), c.handler);
    }
    ui.tap("Front");
    EXPECT_EQ(takeLog(), (Log{"Front.down", "Front.up", "Front.click"}));
}

TEST_F(UiEvents, AHitGraphicHandsThePointerToTheNearestHandlerAboveItOrSwallowsIt) {
    PointerLog& button = widget("Button", {200, 200}, {200, 100});
    label("Caption", {100, 50}, {150, 40}, &button.sceneObject()).raycastTarget = true;
    // The caption takes the hit but has no handler of its own, so the events climb to its parent.
    ui.tap("Caption");
    EXPECT_EQ(takeLog(), (Log{"Button.down", "Button.up", "Button.click"}));

    // Labels are not targets by default: a score over the widget lets the touch through.
    label("Score", {200, 200}, {300, 300});
    EXPECT_EQ(handlerAt({200, 200}), "Button");

    // A plain image above, with no handler on it or above it, takes the touch and does nothing.
    image("Blocker", {200, 200}, {50, 50});
    ui.tap("Blocker");
    // Button lies under the same point and must not hear the tap either.
    EXPECT_EQ(takeLog(), Log{});
}

TEST_F(UiEvents, UpAndDragStayWithTheWidgetThatTookTheDown) {
    widget("Joystick", {200, 200});
    widget("Other", {600, 200});
    ui.press("Joystick");
    ui.moveTo({400, 200});
    ui.moveTo({600, 200});  // over Other now
    // The pointer is over Other, yet the up still goes to Joystick, followed by the end of its
    // drag.
    ui.release();
    // Released over another widget: no click on either.
    EXPECT_EQ(takeLog(), (Log{"Joystick.down", "Joystick.drag", "Joystick.drag", "Joystick.up",
                              "Joystick.endDrag"}));
}

TEST_F(UiEvents, EndOfDragComesOnlyAfterADrag) {
    PointerLog& wheel = widget("Wheel", {640, 360}, {300, 300});
    struct Case {
        const char* name;
        // The parameter hides the fixture's member of the same name, which these lambdas do not
        // capture.
        std::function<void(engine::UiTestInput&)> gesture;
        Log expected;
    };
    const Case cases[] = {
        {"tap", [](auto& ui) { ui.tap("Wheel"); }, {"Wheel.down", "Wheel.up", "Wheel.click"}},
        {"jitter below the drag threshold",
         [](auto& ui) {
             ui.press("Wheel");
             // A move of (3, 2) is about 3.6 pixels long, short enough to send no drag and leave
             // the click intact.
             ui.moveTo({643, 362});
             ui.release();
         },
         {"Wheel.down", "Wheel.up", "Wheel.click"}},
        {"drag and lift",
         [](auto& ui) {
             // Two steps give two drag events. The wheel reaches 150 to each side, so after 40 the
             // pointer lifts over it and a click comes before the end of the drag.
             ui.drag("Wheel", {40, 0}, 2);
         },
         {"Wheel.down", "Wheel.drag", "Wheel.drag", "Wheel.up", "Wheel.click", "Wheel.endDrag"}},
        {"drag still held",
         [](auto& ui) {
             // The last argument leaves pointer 0 down. This case has to stay last: the checks
             // after the loop look at the held pointer, and another gesture would start with it
             // still pressed.
             ui.drag("Wheel", {40, 0}, 2, 0, false);
         },
         {"Wheel.down", "Wheel.drag", "Wheel.drag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.gesture(ui);
        EXPECT_EQ(takeLog(), c.expected);
    }
    EXPECT_EQ(events.pressedObject(0), &wheel.sceneObject());
    EXPECT_TRUE(events.dragging(0));
}

TEST_F(UiEvents, DragEventsCarryPixelsAndTheirDeltasAddUpToTheMove) {
    engine::Screen::setSize(1920, 1080);
    PointerLog& area = widget("Area", {640, 360}, {400, 400});
    // The scale of 1.5 puts the press at (960, 540). Three steps of (30, -20) pixels then end at
    // (1050, 480); the move itself is not scaled.
    ui.drag("Area", {90, -60}, 3);
    Vector2 total;
    for (const engine::PointerEvent& e : area.events) {
        EXPECT_EQ(e.pressPosition, (Vector2{960, 540}));
        // The sum runs over all recorded events, not just the drags, so a delta repeated in the up
        // or the click would overshoot the total.
        total += e.delta;
    }
    EXPECT_EQ(total, (Vector2{90, -60}));
    EXPECT_EQ(area.events.back().position, (Vector2{1050, 480}));
    EXPECT_TRUE(area.events.back().dragging);
    // The first event is the down, sent before any drag; the last is the end of the drag, which
    // still carries the flag.
    EXPECT_FALSE(area.events.front().dragging);
}

TEST_F(UiEvents, CanvasUnitsBecomePixelsByTheCanvasScale) {
    engine::Screen::setSize(1920, 1080);  // scale 1.5: a 100-unit widget is 150 px wide
    widget("Gas", {640, 360});
    EXPECT_EQ(ui.centreOf("Gas"), (Vector2{960, 540}));
    // Half the width is 75 pixels, so 70 is inside and 80 outside; with an unscaled half width of
    // 50, both would miss.
    EXPECT_EQ(handlerAt({960 + 70, 540}), "Gas");
    EXPECT_EQ(handlerAt({960 + 80, 540}), "");
}

TEST_F(UiEvents, AFadedOutWidgetStillTakesPointers) {
    PointerLog& control = widget("Control", {200, 200});
    auto& group = canvasObject.addComponent<engine::CanvasGroup>();
    group.alpha = 0;
    // The image's own alpha stays above zero, so a drawn alpha of 0 can come only from the group.
    control.getComponent<engine::Image>()->color.a = 0.5f;
    EXPECT_EQ(control.getComponent<engine::Image>()->drawnAlpha(), 0.0f);
    ui.tap("Control");
    EXPECT_EQ(takeLog(), (Log{"Control.down", "Control.up", "Control.click"}));
}

TEST_F(UiEvents, SwitchedOffWidgetsAreNotHit) {
    struct Case {
        const char* name;
        // Receives the widget under test and its parent; the handler below is the name expected
        // once one of them is switched off.
        std::function<void(SceneObject& top, SceneObject& holder)> switchOff;
        const char* handler;
    };
    const Case cases[] = {
        {"object inactive", [](auto& top, auto&) { top.setActive(false); }, "Below"},
        {"parent inactive", [](auto&, auto& holder) { holder.setActive(false); }, "Below"},
        {"image disabled",
         [](auto& top, auto&) { top.template getComponent<engine::Image>()->setEnabled(false); },
         "Below"},
        {"not a raycast target",
         [](auto& top, auto&) {
             // The auto parameter makes the type of top dependent, so the member template call
             // needs the template keyword.
             top.template getComponent<engine::Image>()->raycastTarget = false;
         },
         "Below"},
        // Still hit, but its only handler is off: the touch stops there.
        {"handler disabled",
         [](auto& top, auto&) { top.template getComponent<PointerLog>()->setEnabled(false); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, because the switches are not undone.
        testing_support::UiScene scene;
        scene.widget("Below", {300, 300}, {300, 300});
        SceneObject& holder = scene.placed("Holder", {300, 300}, {200, 200}, nullptr);
        // Holder spans 200 to 400, so Top, 100 in from its bottom left corner, is centred on (300,
        // 300), right over Below.
        SceneObject& top = scene.widget("Top", {100, 100}, {100, 100}, &holder).sceneObject();
        // The fixture's events member belongs to another runtime, so the local scene's service is
        // asked. Checking before the switch proves that Top was hit at first.
        const SceneObject* before =
            scene.rt.service<engine::EventSystem>().handlerObjectAt({300, 300});
        EXPECT_EQ(before, &top);
        c.switchOff(top, holder);
        const SceneObject* after =
            scene.rt.service<engine::EventSystem>().handlerObjectAt({300, 300});
        EXPECT_EQ(after ? after->name() : "", c.handler);
    }
}

TEST_F(UiEvents, EachTouchAndTheMouseAreRoutedOnTheirOwn) {
    widget("Gas", {1100, 100});
    widget("Brake", {900, 100});
    widget("Drag", {640, 500}, {600, 300});
    ui.press("Gas", 3);
    ui.tap("Brake", 7);
    ui.drag("Drag", {0, 50}, 1, Touch::mousePointerId);
    // Pointer 3 still holds Gas after a whole tap and a mouse drag elsewhere, so its up and click
    // come last in the log.
    EXPECT_EQ(events.pressedObject(3), rt.find("Gas"));
    ui.release(3);
    EXPECT_EQ(takeLog(),
              (Log{"Gas.down", "Brake.down", "Brake.up", "Brake.click", "Drag.down", "Drag.drag",
                   "Drag.up", "Drag.click", "Drag.endDrag", "Gas.up", "Gas.click"}));
}

TEST_F(UiEvents, AHandlerThatThrowsIsLoggedAndTheOthersStillHearTheEvent) {
    struct Faulty : engine::Behaviour, engine::PointerHandler {
        void onPointerDown(const engine::PointerEvent&) override {
            throw std::runtime_error("bad wiring");
        }
    };
    SceneObject& button = image("Button", {200, 200});
    // Two handlers share one object: this one throws on the down, and the dispatcher's call must
    // be counted all the same.
    button.addComponent<Faulty>();
    auto& dispatcher = button.addComponent<engine::PointerEventDispatcher>();
    int downs = 0;
    dispatcher.down.addCall([&](const engine::PointerEvent&) { ++downs; });
    // Log alone means the list of strings in this file, so the logger needs its full name.
    engine::Log::clear();
    ui.tap("Button");
    EXPECT_EQ(downs, 1);
    // The tap also sends an up and a click, but Faulty overrides only the down, hence a single
    // error.
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "bad wiring"), 1u);
}

TEST_F(UiEvents, TestInputNamesTheWidgetItCannotFind) {
    image("Icon", {100, 100});
    // The object still exists, so the error must come from its being inactive, and its message has
    // to quote the name.
    rt.find("Icon")->setActive(false);
    try {
        ui.tap("Icon");
        FAIL() << "tapped an inactive widget";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"Icon\""), std::string::npos) << e.what();
    }
}

}  // namespace
