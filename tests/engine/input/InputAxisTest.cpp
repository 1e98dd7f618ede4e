/*
 * Turns queued key and pointer changes into axis values and compares them with numbers worked out
 * by hand. A test queues changes on the runtime's InputState, calls frame() to apply them and move
 * the axes by the frame's time, then reads through the static Input calls. The expected values
 * assume this order of queue, frame, read.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::InputState;
using engine::Runtime;
namespace KeyCode = engine::KeyCode;

namespace {

constexpr double frameSeconds = 0.1;  // sensitivity and gravity 3: 0.3 per frame

// Both lists are queued before one frame, and expected is read after it. Keys stay held between
// steps, so two empty lists mean that only time passes.
struct AxisStep {
    std::vector<int> press;
    std::vector<int> release;
    float expected;
};

struct AxisScript {
    const char* name;
    std::vector<AxisStep> steps;
};

class AxisRamp : public ::testing::TestWithParam<AxisScript> {};

TEST_P(AxisRamp, FollowsSensitivityGravityAndSnap) {
    Runtime rt;
    InputState& input = rt.service<InputState>();
    int frame = 0;
    for (const AxisStep& step : GetParam().steps) {
        for (int k : step.press) input.pressKey(k);
        for (int k : step.release) input.releaseKey(k);
        rt.frame(frameSeconds);
        EXPECT_NEAR(Input::getAxis("Horizontal"), step.expected, 1e-5) << "frame " << ++frame;
    }
}

// In the first script 0.9 + 0.3 stops at 1 and 0.1 - 0.3 stops at 0. In the second, reversing at
// 0.6 restarts from 0 and gives -0.3 in that same frame, not 0.3. In the third, holding both keys
// pulls -0.3 back to 0.
INSTANTIATE_TEST_SUITE_P(
    Input, AxisRamp,
    ::testing::Values(AxisScript{"RisesThenFalls",
                                 {{{'d'}, {}, 0.3f},
                                  {{}, {}, 0.6f},
                                  {{}, {}, 0.9f},
                                  {{}, {}, 1.0f},
                                  {{}, {'d'}, 0.7f},
                                  {{}, {}, 0.4f},
                                  {{}, {}, 0.1f},
                                  {{}, {}, 0.0f}}},
                      AxisScript{"ReversingSnapsThroughZero",
                                 {{{KeyCode::rightArrow}, {}, 0.3f},
                                  {{}, {}, 0.6f},
                                  {{KeyCode::leftArrow}, {KeyCode::rightArrow}, -0.3f},
                                  {{}, {}, -0.6f}}},
                      AxisScript{"BothDirectionsCancel",
                                 {{{'a'}, {}, -0.3f}, {{'d'}, {}, 0.0f}, {{}, {'a'}, 0.3f}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(InputAxis, RampDoesNotDependOnHowOftenItIsRead) {
    // Two identical runs, one read every frame, one only at the end.
    auto run = [](bool readEveryFrame) {
        Runtime rt;
        InputState& input = rt.service<InputState>();
        const double deltas[] = {1.0 / 60, 1.0 / 30, 0.05, 1.0 / 60, 0.02, 0.04};
        for (int i = 0; i < 6; ++i) {
            if (i == 0) input.pressKey('w');
            if (i == 4) input.releaseKey('w');
            rt.frame(deltas[i]);
            // The value is dropped; if a read moved the axis, this run would end elsewhere.
            if (readEveryFrame) Input::getAxis("Vertical");
        }
        return Input::getAxis("Vertical");
    };
    // Held for 1/60 + 1/30 + 0.05 + 1/60 s = 0.1167 s at 3/s, then 0.06 s falling at 3/s.
    EXPECT_NEAR(run(true), 0.35f - 0.18f, 1e-5);
    EXPECT_FLOAT_EQ(run(false), run(true));
}

TEST(InputAxis, MouseAxesFollowThisFramesPointerMovement) {
    Runtime rt;
    InputState& input = rt.service<InputState>();
    // From a pointer starting at 0,0 the moves add up to 120,30, and the axes read a tenth of
    // that.
    input.mouseMove({100, 40});
    input.mouseMove({120, 30});  // moves of one frame add up
    rt.frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 12.0f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 3.0f);
    EXPECT_EQ(Input::mousePosition(), (engine::Vector3{120, 30, 0}));
    // No movement is queued for this frame, so the last frame's must not linger.
    rt.frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f);
}

TEST(InputAxis, UnknownAxisNameThrows) {
    Runtime rt;
    // Names are case-sensitive, and an unknown one throws instead of reading as 0.
    EXPECT_THROW(Input::getAxis("horizontal"), std::invalid_argument);
}

}  // namespace
