/*
 * Runs coroutines and delayed calls on a behaviour and checks the frame in which each resumes,
 * repeats or ends. A test starts them on the host, advances the runtime by a counted number of
 * frames, and reads the trace or counters they leave behind. Waits and delayed calls follow scaled
 * time, so time scale and frame count together decide when one is due. The setup has already run
 * one empty frame, so the host has had its start before a test begins.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using engine::NextFrame;
using engine::NextPhysicsStep;
using engine::Routine;
using engine::Runtime;
using engine::SceneObject;
using engine::WaitSeconds;

namespace {

struct Host : engine::Behaviour {
    std::vector<std::string> trace;

    // The mark is taken by value: a coroutine keeps copies of such parameters in its frame, so the
    // text is still there after the wait.
    Routine secondsThenMark(double seconds, std::string mark) {
        trace.push_back(mark + ".begin");
        co_await WaitSeconds{seconds};
        trace.push_back(mark + ".end");
    }
    Routine everyFrame(std::string mark) {
        for (;;) {
            trace.push_back(mark);
            co_await NextFrame{};
        }
    }
    // Waits before it records, so each number is the count of steps already completed when the
    // routine resumes. The vector must outlive the routine.
    Routine stepCounter(std::vector<std::uint64_t>* steps) {
        for (;;) {
            co_await NextPhysicsStep{};
            steps->push_back(Runtime::current().physicsStepCount());
        }
    }
    Routine everySecond(int* seconds) {
        for (;;) {
            co_await WaitSeconds{1.0};
            ++*seconds;
        }
    }
    Routine thrower() {
        // The wait moves the throw out of startRoutine and into a later frame, where the runtime
        // has to deal with it.
        co_await NextFrame{};
        throw std::runtime_error("routine went wrong");
    }
};

// Serves both the routine tests and the delayed-call tests through aliases, which give them
// separate suite names.
struct Fixture : ::testing::Test {
    Runtime rt;
    Host* host = nullptr;
    SceneObject* object = nullptr;
    void SetUp() override {
        // The log is shared by the whole process; clearing it keeps an earlier test's errors out
        // of the count made here.
        engine::Log::clear();
        rt.assemble([&] {
            object = &SceneObject::create("host");
            host = &object->addComponent<Host>();
        });
        rt.frame(0.0);
    }
};

using Routines = Fixture;

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    host->startRoutine("wait", host->secondsThenMark(1.0, "w"));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"w.begin"}));
}

TEST_F(Routines, ZeroSecondWaitResumesOnTheNextFrameEvenWhenPaused) {
    rt.setTimeScale(0.0f);
    host->startRoutine("zero", host->secondsThenMark(0.0, "z"));
    // Even a wait of zero seconds suspends: the begin mark is there, the end mark is not.
    EXPECT_EQ(host->trace.size(), 1u);
    rt.frame(1.0 / 60);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"z.begin", "z.end"}));
}

TEST_F(Routines, ScaledWaitsHoldWhilePausedAndCountScaledTime) {
    host->startRoutine("wait", host->secondsThenMark(0.5, "w"));
    rt.setTimeScale(0.0f);
    // Two seconds of real frames pass, four times the wait, and none of it counts.
    rt.runFrames(120);
    EXPECT_EQ(host->trace.size(), 1u);
    rt.setTimeScale(0.5f);
    rt.runFrames(59);  // 59 frames at half speed: 0.49 s of game time
    EXPECT_EQ(host->trace.size(), 1u);
    // At half speed a frame adds 1/120 s, so the wait of 0.5 s is due at frame 60; 61 frames have
    // now run.
    rt.runFrames(2);
    EXPECT_EQ(host->trace.back(), "w.end");
}

// The clock sums 1/60 s steps; its rounding must not make a second take 61 frames now and then.
TEST_F(Routines, AWaitOfAWholeNumberOfFramesEndsOnThatFrameEveryTime) {
    int seconds = 0, calls = 0;
    host->startRoutine("clock", host->everySecond(&seconds));
    host->callRepeating("clock", 1.0, 1.0, [&] { ++calls; });
    // One frame short of 90 seconds, so the 90th tick must still be missing; the next frame has to
    // bring it for both the routine and the repeating call.
    rt.runFrames(90 * 60 - 1);
    EXPECT_EQ(seconds, 89);
    EXPECT_EQ(calls, 89);
    rt.runFrames(1);
    EXPECT_EQ(seconds, 90);
    EXPECT_EQ(calls, 90);
}

TEST_F(Routines, StoppingByNameStopsEveryRoutineOfThatName) {
    host->startRoutine("tick", host->everyFrame("a"));
    host->startRoutine("tick", host->everyFrame("b"));
    host->startRoutine("other", host->everyFrame("c"));
    // Each routine left its mark when it was started, and those marks are not what is being
    // tested.
    host->trace.clear();
    host->stopRoutine("tick");
    rt.frame(1.0 / 60);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"c"}));
    EXPECT_FALSE(host->isRoutineRunning("tick"));
    EXPECT_TRUE(host->isRoutineRunning("other"));
}

TEST_F(Routines, DeactivationEndsRoutines) {
    host->startRoutine("tick", host->everyFrame("t"));
    object->setActive(false);
    object->setActive(true);
    rt.runFrames(2);
    // The one mark dates from the start call. Reactivating the object does not bring the routine
    // back.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"t"}));
}

TEST(RoutineLifetime, ADestroyedObjectsRoutinesNeverResume) {
    struct Ticker : engine::Behaviour {
        int* ticks = nullptr;
        Routine run() {
            for (;;) {
                ++*ticks;
                co_await NextFrame{};
            }
        }
    };
    Runtime rt;
    int ticks = 0;
    Ticker* ticker = nullptr;
    rt.assemble([&] {
        ticker = &SceneObject::create("ticker").addComponent<Ticker>();
        ticker->ticks = &ticks;
    });
    ticker->startRoutine("run", ticker->run());
    engine::Ref<Ticker> ref(ticker);
    rt.destroy(ticker->sceneObject());
    EXPECT_TRUE(ref);    // destruction waits for the end of the frame
    rt.frame(1.0 / 60);  // the routine still runs in this frame
    EXPECT_FALSE(ref);
    // One tick from the start call and one from the frame in which the object was destroyed.
    EXPECT_EQ(ticks, 2);
    rt.runFrames(3);
    EXPECT_EQ(ticks, 2);
}

TEST_F(Routines, PhysicsWaitBegunInAStepResumesAfterTheFollowingStep) {
    std::vector<std::uint64_t> steps;
    host->startRoutine("steps", host->stepCounter(&steps));
    // At 0.02 s a step, 0.1 s holds five, and the routine must resume after each of them within
    // this single frame.
    rt.frame(0.1);  // five steps
    // Begun outside a step: resumes after the next one, then after every one.
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
}

TEST_F(Routines, AThrowingStepEndsItsRoutineAndIsLogged) {
    host->startRoutine("bad", host->thrower());
    rt.frame(1.0 / 60);
    EXPECT_FALSE(host->isRoutineRunning("bad"));
    // The entry names the object, the behaviour's type and the routine, followed by the
    // exception's text.
    EXPECT_EQ(
        engine::Log::count(engine::LogLevel::Error, "host/Host.routine bad: routine went wrong"),
        1u);
    rt.frame(1.0 / 60);  // the frame goes on
}

using DelayedCalls = Fixture;

TEST_F(DelayedCalls, RunOnceRepeatAndCancelInScaledTime) {
    int once = 0, repeated = 0;
    host->callLater("once", 0.1, [&] { ++once; });
    host->callRepeating("again", 0.05, 0.05, [&] { ++repeated; });
    rt.runFrames(7, 60.0);  // 0.117 s
    EXPECT_EQ(once, 1);
    // Due at 0.05 s and 0.1 s; the third call would come at 0.15 s.
    EXPECT_EQ(repeated, 2);
    host->cancelCall("again");
    rt.runFrames(30);
    EXPECT_EQ(repeated, 2);
    EXPECT_EQ(once, 1);
}

TEST_F(DelayedCalls, SurviveDeactivationAndEndWithTheirBehaviour) {
    int calls = 0;
    host->callLater("later", 0.05, [&] { ++calls; });
    object->setActive(false);
    // Six frames are 0.1 s, past the 0.05 s delay. Unlike a routine, the call survives its object
    // being switched off.
    rt.runFrames(6);
    EXPECT_EQ(calls, 1);

    object->setActive(true);
    host->callLater("later", 0.05, [&] { ++calls; });
    // Destruction completes at the end of the next frame, 0.017 s in, well before the call is due.
    rt.destroy(*object);
    rt.runFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCalls, ACallScheduledOnEachOfTwoActivationsRunsTwice) {
    struct OnEnableScheduler : engine::Behaviour {
        int* runs = nullptr;
        void onEnable() override {
            callLater("ping", 0.1, [this] { ++*runs; });
        }
    };
    int runs = 0;
    SceneObject* o = nullptr;
    rt.assemble([&] {
        o = &SceneObject::create("scheduler");
        o->setActive(false);
        // The object is already inactive, so onEnable has not run yet and the pointer is set in
        // time.
        o->addComponent<OnEnableScheduler>().runs = &runs;
    });
    o->setActive(true);
    o->setActive(false);
    o->setActive(true);
    // Twelve frames are 0.2 s, enough for both calls. The second has the same name as the first
    // but does not replace it, and the deactivation in between cancels nothing.
    rt.runFrames(12);
    EXPECT_EQ(runs, 2);
}

}  // namespace
