/*
 * Steps a one-second timeline through a runtime in fixed frames and checks its clock, its state
 * and the calls it makes. The fixture builds the timeline, and its cue and its finished call both
 * append to one list, so that list shows what fired and in which order. The tests start playback,
 * run a number of frames and then compare. The end-of-timeline cases reuse the same fixture with
 * another wrap mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/Timeline.h"

using engine::Runtime;
using engine::SceneObject;
using engine::Timeline;

namespace {

// An eighth of a second is exact in binary, so adding frame steps builds up no rounding error, and
// eight frames make exactly the timeline's one second.
constexpr double frameSeconds = 0.125;

class TimelineRun : public ::testing::Test {
protected:
    Runtime rt;
    Timeline* timeline = nullptr;
    std::vector<std::string> fired;

    void SetUp() override {
        rt.assemble(
            [&] { timeline = &SceneObject::create("Start_Counting").addComponent<Timeline>(); });
        timeline->duration = 1.0;
        timeline->addCue(0.5, [this] { fired.push_back("go"); });
        timeline->finished.addCall([this] { fired.push_back("finished"); });
    }
    void frames(int count) { rt.runFrames(count, 1.0 / frameSeconds); }
};

TEST_F(TimelineRun, AdvancesWithScaledTimeAndHoldsWhenPausedOrAtTimeScaleZero) {
    timeline->play();
    frames(2);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.25);

    rt.setTimeScale(0.5f);
    // Two frames at half speed add 2 × 0.125 × 0.5 = 0.125, taking the clock from 0.25 to 0.375.
    frames(2);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.375);

    rt.setTimeScale(0);
    frames(4);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.375);
    EXPECT_EQ(timeline->state(), Timeline::State::Playing);

    rt.setTimeScale(1);
    timeline->pause();
    frames(4);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.375);
    EXPECT_TRUE(fired.empty());

    timeline->play();  // resumes where it was
    // This frame lands exactly on 0.5, so a cue has to fire when its time is reached, not only
    // once it is passed.
    frames(1);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"go"}));
}

struct EndCase {
    const char* name;
    Timeline::WrapMode mode;
    Timeline::State state;
    double time;
    std::vector<std::string> fired;
};

class TimelineEnd : public TimelineRun, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TimelineEnd, TheWrapModeDecidesWhatHappensAtTheEnd) {
    timeline->wrapMode = GetParam().mode;
    timeline->play();
    // The run goes 0.75 s past the end: Loop wraps to 0.75 and so passes the cue twice without
    // finishing, Hold stays at 1.0, and None goes back to 0.
    frames(8 + 6);  // 1.75 s
    EXPECT_EQ(timeline->state(), GetParam().state);
    EXPECT_DOUBLE_EQ(timeline->time(), GetParam().time);
    EXPECT_EQ(fired, GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, TimelineEnd,
    ::testing::Values(
        EndCase{
            "None", Timeline::WrapMode::None, Timeline::State::Stopped, 0.0, {"go", "finished"}},
        EndCase{
            "Hold", Timeline::WrapMode::Hold, Timeline::State::Playing, 1.0, {"go", "finished"}},
        EndCase{"Loop", Timeline::WrapMode::Loop, Timeline::State::Playing, 0.75, {"go", "go"}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
