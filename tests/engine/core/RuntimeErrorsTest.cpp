// How the runtime keeps going, and keeps its log readable, when game code or an engine
// service fails: repeated lines collapse, odd exceptions are caught, a scene that cannot be
// assembled leaves nothing half-built, and the physics step stays in a range that can run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticEvent.h"
#include "tests/engine/core/Probe.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::Runtime;
using engine::SceneObject;
using testing_support::Probe;

struct FailsEveryFrame : engine::Behaviour {
    bool failing = true;
    void onUpdate() override {
        if (failing) throw std::runtime_error("the wheel is gone");
    }
};

std::vector<std::string> errorLines() {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : Log::recent()) {
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

TEST(RepeatedErrors, AreWrittenOnceThenCountedOncePerSecond) {
    Log::clear();
    const std::string line = "car/FailsEveryFrame.onUpdate: the wheel is gone";
    FailsEveryFrame* faulty = nullptr;
    {
        Runtime rt;
        rt.assemble([&] { faulty = &SceneObject::create("car").addComponent<FailsEveryFrame>(); });
        rt.frame(1.0 / 60);  // starts
        rt.frame(1.0 / 60);
        EXPECT_EQ(errorLines(), std::vector<std::string>{line});  // the first one at once

        rt.runFrames(150);  // 2.5 s more at 60 frames per second
        EXPECT_EQ(errorLines(), (std::vector<std::string>{line, line + " (repeated 60 times)",
                                                          line + " (repeated 60 times)"}));

        // A quiet second forgets the line, so it is written at once when it comes back.
        faulty->failing = false;
        rt.runFrames(150);
        Log::clear();
        faulty->failing = true;
        rt.frame(1.0 / 60);
        EXPECT_EQ(errorLines(), std::vector<std::string>{line});
        rt.runFrames(10);
    }
    // What is still counted when the runtime ends is not lost.
    EXPECT_EQ(errorLines(), (std::vector<std::string>{line, line + " (repeated 10 times)"}));
}

TEST(RepeatedErrors, DifferentLinesAreNotFoldedTogether) {
    Log::clear();
    Runtime rt;
    rt.assemble([&] {
        SceneObject::create("left").addComponent<FailsEveryFrame>();
        SceneObject::create("right").addComponent<FailsEveryFrame>();
    });
    rt.runFrames(2);
    EXPECT_EQ(Log::count(LogLevel::Error, "left/FailsEveryFrame"), 1u);
    EXPECT_EQ(Log::count(LogLevel::Error, "right/FailsEveryFrame"), 1u);
}

struct ThrowsNonStandard : engine::Behaviour {
    void onUpdate() override { throw 42; }
};

class ServiceThrowingNonStandard : public engine::RuntimeService {
public:
    explicit ServiceThrowingNonStandard(Runtime&) {}
    void beginFrame() override { throw 7; }
    void physicsStep(double) override { throw "a C string"; }
};

TEST(NonStandardExceptions, AreCaughtEverywhereAndLoggedAsUnknownErrors) {
    Log::clear();
    std::vector<std::string> calls;
    Runtime rt;
    engine::StaticEvent<int> spawned;
    SceneObject* owner = nullptr;
    rt.assemble([&] {
        owner = &SceneObject::create("thrower");
        owner->addComponent<ThrowsNonStandard>();
        owner->addComponent<Probe>(calls);
    });
    rt.service<ServiceThrowingNonStandard>();
    spawned.subscribe(*owner->getComponent<Probe>(), [](int) { throw std::string("no"); });
    spawned.subscribe([&](int) { calls.push_back("second handler"); });

    rt.runFrames(3, 50);  // one physics step per frame
    spawned.raise(1);

    const std::string unknown = Runtime::unknownException;
    EXPECT_EQ(Log::count(LogLevel::Error, "thrower/ThrowsNonStandard.onUpdate: " + unknown), 1u);
    EXPECT_EQ(Log::count(LogLevel::Error, "engine service failed in input: " + unknown), 1u);
    EXPECT_EQ(Log::count(LogLevel::Error, "physics step failed: " + unknown), 1u);
    EXPECT_EQ(Log::count(LogLevel::Error, "thrower/Probe.static event handler: " + unknown), 1u);
    // The frames went on, and so did the other handler.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.update"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second handler"), 1);
}

// A scene whose assembler builds part of itself and then throws.
struct HalfScene {
    std::vector<std::string> calls;
    int good = -1, broken = -1;

    explicit HalfScene(Runtime& rt) {
        good = rt.scenes().add("Good", [this] { SceneObject::create("good"); });
        broken = rt.scenes().add("Broken", [this] {
            SceneObject::create("firstHalf").addComponent<Probe>(calls);
            throw std::runtime_error("cars/bad.json: /body/mass: expected a number > 0");
        });
    }
};

TEST(SceneLoadFailure, DuringAFrameIsLoggedOnceKeptAndLeavesNoHalfScene) {
    Log::clear();
    Runtime rt;
    HalfScene scenes(rt);
    rt.loadSceneNow(scenes.good);
    rt.loadScene(scenes.broken);
    rt.frame(1.0 / 60);

    ASSERT_TRUE(rt.sceneLoadFailure());
    EXPECT_EQ(
        *rt.sceneLoadFailure(),
        "scene 1 \"Broken\" failed to load: cars/bad.json: /body/mass: expected a number > 0");
    EXPECT_EQ(errorLines(), std::vector<std::string>{*rt.sceneLoadFailure()});
    // What the assembler built never came to life: not one of its callbacks ran.
    EXPECT_TRUE(scenes.calls.empty()) << scenes.calls.front();
    EXPECT_EQ(rt.find("firstHalf"), nullptr);
    EXPECT_EQ(rt.find("good"), nullptr);
    rt.runFrames(60);
    EXPECT_EQ(errorLines().size(), 1u);

    // A scene that loads clears the failure.
    rt.loadScene(scenes.good);
    rt.frame(1.0 / 60);
    EXPECT_FALSE(rt.sceneLoadFailure());
    EXPECT_NE(rt.find("good"), nullptr);
}

TEST(SceneLoadFailure, AtOnceThrowsOnAndLeavesNothing) {
    Runtime rt;
    HalfScene scenes(rt);
    EXPECT_THROW(rt.loadSceneNow(scenes.broken), std::runtime_error);
    EXPECT_EQ(rt.find("firstHalf"), nullptr);
    EXPECT_TRUE(scenes.calls.empty());
}

TEST(FixedStep, OnlyAStepThatCanRunIsAccepted) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double refused : {0.0, -0.02, 1e-6, 1e-12, 0.5, inf, std::nan("")}) {
        SCOPED_TRACE(refused);
        Log::clear();
        Runtime rt;
        rt.setFixedStep(refused);
        EXPECT_EQ(rt.fixedStep(), Runtime::defaultFixedStep);
        EXPECT_EQ(Log::count(LogLevel::Error, "physics step must be from"), 1u);
    }
    for (double accepted : {Runtime::minimumFixedStep, 0.01, Runtime::maximumDelta}) {
        Runtime rt;
        rt.setFixedStep(accepted);
        EXPECT_EQ(rt.fixedStep(), accepted);
    }
}

// A caller that sends a bad scale every frame (a slider at NaN) writes one line, not sixty a
// second; the clock runs on at the scale it had.
TEST(TimeScale, ANonFiniteScaleIsRefusedAndSaidOnceANegativeOneEveryTime) {
    Runtime rt;
    rt.setTimeScale(0.5f);
    Log::clear();
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        for (int frame = 0; frame < 60; ++frame) {
            rt.setTimeScale(bad);
            rt.frame(1.0 / 60);
        }
    }
    EXPECT_EQ(rt.timeScale(), 0.5f);
    EXPECT_NEAR(rt.time(), 180 * 0.5 / 60, 1e-6);
    EXPECT_EQ(Log::count(LogLevel::Error, "time scale nan refused as not finite"), 1u);
    EXPECT_EQ(Log::count(LogLevel::Error), 1u);
    rt.setTimeScale(-1);
    rt.setTimeScale(-1);
    EXPECT_EQ(Log::count(LogLevel::Error, "time scale must be a finite value of 0 or more"), 2u);
}

TEST(FixedStep, TheShortestStepStillCatchesUpWithinTheFrameCap) {
    Runtime rt;
    rt.setFixedStep(Runtime::minimumFixedStep);
    rt.frame(1.0);  // counts as a third of a second
    EXPECT_NEAR(static_cast<double>(rt.physicsStepCount()),
                Runtime::maximumDelta / Runtime::minimumFixedStep, 1.0);
}

}  // namespace
