/*
 * Sends hand-built events through SDL's queue into SdlInput and checks what InputState shows after
 * a frame. The push helpers only queue; frame() hands the queue to the backend and then runs the
 * runtime, so nothing is visible until it is called. The tests pin the translation: y counted from
 * the bottom, finger fractions scaled to pixels, SDL finger ids replaced by small ones, and events
 * copied between mouse and touch dropped.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/input/KeyCode.h"
#include "engine/input/sdl/SdlInput.h"

using engine::InputState;
namespace KeyCode = engine::KeyCode;
using engine::Runtime;
using engine::SdlInput;
using engine::Touch;
using engine::TouchPhase;

namespace {

constexpr int width = 800;
constexpr int height = 600;

// Real SDL events through SDL's own queue (dummy video driver), into a real runtime.
class SdlInputEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // This and the synthesis setting come before SDL_Init so that both are in place when SDL
        // starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlInput::disableEventSynthesis();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops anything SDL queued while starting, so a test sees just its own events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_Quit(); }

    // SDL copies the event into its queue, so the helpers' locals may go out of scope. A return of
    // 0 means an event filter dropped it, which also counts as a failure.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
             Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        push(e);
    }
    void button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        push(e);
    }
    // x and y are fractions of the window measured from its top left corner, not pixels.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Drains SDL's queue into the backend, then runs a frame.
    void frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.handle(e);
        rt.frame(1.0 / 60);
    }

    // The order matters: input comes from rt, and sdl uses input. As members they are built before
    // SetUp and destroyed after TearDown, so sdl exists before SDL_Init and after SDL_Quit.
    Runtime rt;
    InputState& input = rt.service<InputState>();
    SdlInput sdl{input, width, height};
};

TEST_F(SdlInputEvents, KeysGoDownOnceIgnoringRepeatsAndBackIsEscape) {
    key(SDL_KEYDOWN, SDLK_w);
    // The keycode is unknown here, so only the scancode can identify the back key.
    key(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK);
    frame();
    EXPECT_TRUE(input.keyDown('w'));
    EXPECT_TRUE(input.keyDown(KeyCode::escape));
    key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W, 1);  // held: the system repeats it
    frame();
    EXPECT_TRUE(input.key('w'));
    EXPECT_FALSE(input.keyDown('w'));
    // Half a second with no further key events: the key must stay held for the axis to climb past
    // 0.5.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_GT(input.axis("Vertical"), 0.5f);
    key(SDL_KEYUP, SDLK_w);
    frame();
    EXPECT_TRUE(input.keyUp('w'));
    EXPECT_FALSE(input.key('w'));
}

TEST_F(SdlInputEvents, TheMouseIsOnePointerWithYFromTheBottom) {
    button(SDL_MOUSEBUTTONDOWN, 100, 50);
    // A press SDL made up from a touch must not arrive as a second one.
    button(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID);
    frame();
    ASSERT_EQ(input.pointers().size(), 1u);
    const Touch pointer = input.pointers()[0];
    EXPECT_EQ(pointer.id, Touch::mousePointerId);
    EXPECT_EQ(pointer.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(pointer.position.x, 100);
    // 50 from the top is 550 from the bottom of a window 600 high.
    EXPECT_FLOAT_EQ(pointer.position.y, height - 50);
    EXPECT_TRUE(input.touches().empty());
    button(SDL_MOUSEBUTTONUP, 100, 50);
    frame();
    EXPECT_TRUE(input.mouseButtonUp(engine::MouseButton::left));
}

TEST_F(SdlInputEvents, FingersGetSmallIdsPhasesAndMovement) {
    // Lands at 0.25 * 800 = 200 across and (1 - 0.5) * 600 = 300 up.
    finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 7002, 0.5f, 0.0f);
    finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);  // copied from the mouse
    frame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].id, 0);
    EXPECT_EQ(input.touches()[1].id, 1);
    EXPECT_FLOAT_EQ(input.touches()[0].position.x, 200);
    EXPECT_FLOAT_EQ(input.touches()[0].position.y, 300);
    EXPECT_FLOAT_EQ(input.touches()[1].position.y, height);  // SDL's top edge

    finger(SDL_FINGERMOTION, 7001, 0.3f, 0.5f);
    finger(SDL_FINGERUP, 7002, 0.5f, 0.0f);
    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    // 0.3 * 800 = 240, less the earlier 200.
    EXPECT_FLOAT_EQ(input.touches()[0].movement.x, 40);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Ended);

    finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f);  // takes the freed id
    frame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[1].id, 1);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
}

TEST_F(SdlInputEvents, KeysStandInForTiltOnADesktop) {
    key(SDL_KEYDOWN, SDLK_e);
    frame();
    EXPECT_FLOAT_EQ(input.acceleration().x, SdlInput::keyTilt);
    key(SDL_KEYDOWN, SDLK_q);
    frame();
    // Both keys are held, so their opposite tilts cancel; letting go of e leaves q's alone.
    EXPECT_FLOAT_EQ(input.acceleration().x, 0);
    key(SDL_KEYUP, SDLK_e);
    frame();
    EXPECT_FLOAT_EQ(input.acceleration().x, -SdlInput::keyTilt);
}

TEST_F(SdlInputEvents, AResizeMovesTheFlip) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1280;
    e.window.data2 = 720;
    push(e);
    // Queued after the resize, so the flip uses the new height: 720 - 20 = 700, where the old 600
    // would give 580.
    button(SDL_MOUSEBUTTONDOWN, 0, 20);
    frame();
    EXPECT_FLOAT_EQ(input.mousePosition().y, 700);
}

}  // namespace
