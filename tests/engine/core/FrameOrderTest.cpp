/*
 * Drives a runtime frame by frame and compares the recorded callbacks with the order expected.
 * Objects are assembled first, which delivers creation and enabling; a frame then delivers start,
 * physics steps, gui, update and late update, in that order. Most tests share one log between
 * their components and clear it after the setup, so a comparison covers just the part under test.
 * A frame of zero length is used where the callbacks of a frame are wanted without a physics step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Probe.h"

using engine::Runtime;
using engine::SceneObject;
using testing_support::Probe;
using Log = std::vector<std::string>;

namespace {

int countOf(const Log& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

TEST(FrameOrder, CallbacksFollowTheFrameOrderOverSeveralFrames) {
    Log log;
    Runtime rt;
    rt.assemble([&] { SceneObject::create("a").addComponent<Probe>(log); });
    // Creation and enabling have already happened when assemble returns; start waits for the first
    // frame.
    EXPECT_EQ(log, (Log{"p.create", "p.enable"}));
    log.clear();

    rt.frame(0.02);  // one whole step
    rt.frame(0.02);
    // The second frame repeats the first without p.start.
    EXPECT_EQ(log, (Log{"p.start", "p.step", "p.gui", "p.update", "p.late",  //
                        "p.step", "p.gui", "p.update", "p.late"}));
}

TEST(FrameOrder, SixtyFramesPerSecondRunsAStepInFiveFramesOfSix) {
    Log log;
    Runtime rt;
    rt.assemble([&] { SceneObject::create("a").addComponent<Probe>(log); });
    std::vector<int> stepsPerFrame;
    // A step is 0.02 s and a frame about 0.0167 s. The first frame is too short for a step; the
    // second brings the total to 0.033 s, which pays for one and leaves 0.013 s. After six frames
    // 0.1 s have gone into exactly five steps, nothing is left over, and the pattern starts again.
    for (int i = 0; i < 12; ++i) {
        log.clear();
        rt.frame(1.0 / 60.0);
        stepsPerFrame.push_back(countOf(log, "p.step"));
    }
    EXPECT_EQ(stepsPerFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
}

// One frame length and time scale, with the number of whole physics steps they must produce.
struct CatchUpCase {
    double delta;
    float timeScale;
    int steps;
};

class PhysicsCatchUp : public ::testing::TestWithParam<CatchUpCase> {};

TEST_P(PhysicsCatchUp, RunsTheStepsTheDeltaHolds) {
    Log log;
    Runtime rt;
    rt.assemble([&] { SceneObject::create("a").addComponent<Probe>(log); });
    // Gets p.start out of the way without adding any time to the physics clock, so the count below
    // comes from one frame alone.
    rt.frame(0.0);  // start
    log.clear();
    rt.setTimeScale(GetParam().timeScale);
    rt.frame(GetParam().delta);
    EXPECT_EQ(countOf(log, "p.step"), GetParam().steps);
    EXPECT_EQ(countOf(log, "p.update"), 1);  // updates run even when paused
}

// The steps are the scaled delta divided by 0.02, rounded down. The 2 s frame is cut to 0.333 s,
// which holds 16.7 steps and runs 16; at half speed 0.1 s becomes 0.05 s, which holds 2.5 and runs
// 2.
INSTANTIATE_TEST_SUITE_P(Frames, PhysicsCatchUp,
                         ::testing::Values(CatchUpCase{0.1, 1.0f, 5},    // a 0.1 s frame
                                           CatchUpCase{2.0, 1.0f, 16},   // capped at 1/3 s
                                           CatchUpCase{0.1, 0.0f, 0},    // paused
                                           CatchUpCase{0.1, 0.5f, 2}));  // slow motion

TEST(FrameOrder, DeltaReadsAsTheFixedStepInsidePhysicsAndZeroWhenPaused) {
    // Both callbacks append to the same list, so the position of an entry tells which call read
    // it.
    struct Clock : engine::Behaviour {
        std::vector<float> seen;
        void onPhysicsStep() override { seen.push_back(engine::Time::deltaTime()); }
        void onUpdate() override { seen.push_back(engine::Time::deltaTime()); }
    };
    Runtime rt;
    Clock* clock = nullptr;
    rt.assemble([&] { clock = &SceneObject::create("c").addComponent<Clock>(); });
    rt.frame(0.0);
    rt.frame(0.025);
    rt.setTimeScale(0.0f);
    rt.frame(0.025);
    // The opening frame adds one update entry, at index 0. The 0.025 s frame adds a step and an
    // update, and the paused frame adds an update alone.
    ASSERT_EQ(clock->seen.size(), 4u);
    EXPECT_FLOAT_EQ(clock->seen[1], 0.02f);   // physics step
    EXPECT_FLOAT_EQ(clock->seen[2], 0.025f);  // frame update
    EXPECT_FLOAT_EQ(clock->seen[3], 0.0f);    // paused update
    // Unscaled time counts the paused frame too: 0.025 + 0.025.
    EXPECT_DOUBLE_EQ(rt.unscaledTime(), 0.05);
}

TEST(Lifecycle, AnObjectCreatedMidFrameStartsOnTheNextFrame) {
    struct Spawner : engine::Behaviour {
        Log* log;
        bool spawned = false;
        void onUpdate() override {
            // Without this flag a new object would appear in every update.
            if (spawned) return;
            spawned = true;
            SceneObject::create("late").addComponent<Probe>(*log, "q");
        }
    };
    Log log;
    Runtime rt;
    rt.assemble([&] { SceneObject::create("s").addComponent<Spawner>().log = &log; });
    rt.frame(1.0 / 60);  // spawner starts and spawns in its update
    // Outside assembly, creation and enabling run during addComponent itself, while start is left
    // for the next frame.
    EXPECT_EQ(log, (Log{"q.create", "q.enable"}));
    log.clear();
    rt.frame(1.0 / 60);
    // The first frame left 0.0167 s unused; with this one the total is 0.033 s, enough for the
    // single q.step.
    EXPECT_EQ(log, (Log{"q.start", "q.step", "q.gui", "q.update", "q.late"}));
}

TEST(Lifecycle, AssemblyBuildsTheWholeTreeBeforeAnyCreationCallback) {
    struct Looker : engine::Behaviour {
        bool sawSibling = false;
        // The lookup asks for an object created after this one, so it succeeds only if the
        // callbacks wait until the assembly function has finished.
        void onCreate() override { sawSibling = Runtime::current().find("second") != nullptr; }
    };
    Runtime rt;
    Looker* looker = nullptr;
    rt.assemble([&] {
        looker = &SceneObject::create("first").addComponent<Looker>();
        SceneObject::create("second");
    });
    EXPECT_TRUE(looker->sawSibling);
}

TEST(Lifecycle, AnInactiveObjectIsCreatedWhenFirstActivated) {
    Log log;
    Runtime rt;
    SceneObject* object = nullptr;
    rt.assemble([&] {
        object = &SceneObject::create("dormant");
        object->addComponent<Probe>(log);
        // Deactivated while assembly is still going on, before any callback was due, so the probe
        // is not even created yet.
        object->setActive(false);
    });
    rt.runFrames(3);
    EXPECT_TRUE(log.empty());
    // Activation runs both callbacks before it returns, without waiting for a frame.
    object->setActive(true);
    EXPECT_EQ(log, (Log{"p.create", "p.enable"}));
    rt.frame(0.0);
    EXPECT_EQ(log.back(), "p.late");
    // Index 2 comes right after create and enable, so start is the first thing the frame delivers.
    EXPECT_EQ(log[2], "p.start");
}

TEST(Lifecycle, DeactivatingDisablesAtOnceAndReactivatingEnablesWithoutASecondStart) {
    Log log;
    Runtime rt;
    SceneObject* parent = nullptr;
    rt.assemble([&] {
        parent = &SceneObject::create("parent");
        SceneObject& child = SceneObject::create("child");
        child.transform().setParent(&parent->transform());
        child.addComponent<Probe>(log, "c");
    });
    rt.frame(0.0);
    log.clear();
    // The probe sits on the child, so this also shows that a parent's state reaches the components
    // below it.
    parent->setActive(false);
    EXPECT_EQ(log, (Log{"c.disable"}));
    rt.frame(0.0);
    EXPECT_EQ(log, (Log{"c.disable"}));  // nothing runs while inactive
    parent->setActive(true);
    rt.frame(0.0);
    // The child had its start in the first frame, so only enable comes again.
    EXPECT_EQ(log, (Log{"c.disable", "c.enable", "c.gui", "c.update", "c.late"}));
}

TEST(Lifecycle, ADisabledBehaviourGetsNoStartUntilEnabled) {
    Log log;
    Runtime rt;
    Probe* probe = nullptr;
    rt.assemble([&] {
        probe = &SceneObject::create("a").addComponent<Probe>(log);
        // Disabling holds back enable and start but not creation, because the object itself is
        // active.
        probe->setEnabled(false);
    });
    rt.frame(0.0);
    EXPECT_EQ(log, (Log{"p.create"}));
    probe->setEnabled(true);
    rt.frame(0.0);  // enabled before this frame began: starts now
    EXPECT_EQ(log, (Log{"p.create", "p.enable", "p.start", "p.gui", "p.update", "p.late"}));
}

TEST(Lifecycle, ComponentsOfOnePhaseRunInCreationOrder) {
    Log log;
    Runtime rt;
    rt.assemble([&] {
        SceneObject& a = SceneObject::create("a");
        SceneObject& b = SceneObject::create("b");
        // Components are added in the order b1, a1, b2, which differs from the expected result on
        // purpose: the order of adding across objects must not decide.
        b.addComponent<Probe>(log, "b1");
        a.addComponent<Probe>(log, "a1");
        b.addComponent<Probe>(log, "b2");
    });
    log.clear();
    rt.frame(0.0);
    const Log updates = [&] {
        Log u;
        for (const auto& e : log) {
            if (e.ends_with(".update")) u.push_back(e);
        }
        return u;
    }();
    // Assembly creates object by object: a's components, then b's.
    EXPECT_EQ(updates, (Log{"a1.update", "b1.update", "b2.update"}));
}

TEST(Templates, InstantiatingPlacesTheRootAndRunsCreationOnce) {
    Log log;
    Runtime rt;
    // The builder runs on instantiation and returns the root that is to be placed. The child gets
    // its offset and its probe here, so the log shows when the callbacks reach the whole tree.
    engine::Template wheel{"Wheel", [&]() -> SceneObject& {
                               SceneObject& root = SceneObject::create("Wheel");
                               SceneObject& rim = SceneObject::create("Rim");
                               rim.transform().setParent(&root.transform());
                               rim.transform().setLocalPosition({0, 0.5f, 0});
                               rim.addComponent<Probe>(log, "rim");
                               return root;
                           }};
    SceneObject& car = rt.createObject("Car");
    car.transform().setPosition({10, 0, 0});
    // The position is given in world space: 11 under a car at 10 leaves a local x of 1. The
    // quarter turn about y does not change the rim's height of 0.5.
    SceneObject& w =
        rt.instantiate(wheel, {11, 0, 0}, engine::Quaternion::euler(0, 90, 0), &car.transform());
    EXPECT_EQ(log, (Log{"rim.create", "rim.enable"}));
    EXPECT_EQ(w.parent(), &car);
    EXPECT_NEAR(w.transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(w.transform().find("Rim")->position().y, 0.5f, 1e-5f);
    // A template with no builder has nothing to create and is refused with an exception.
    EXPECT_THROW(rt.instantiate(engine::Template{"Empty", {}}), engine::MissingReferenceError);
}

}  // namespace

namespace {

// Components that override a few callbacks, by inheritance, or out of reach: each phase visits
// the components that override its callback, whatever the way, in creation order.
struct UpdatesOnly : engine::Behaviour {
    Log* log = nullptr;
    void onUpdate() override { log->push_back(name() + ".update"); }
};
// Declares no onUpdate of its own, so it must be found through the inherited override.
struct InheritsUpdate : UpdatesOnly {
    void onLateUpdate() override { log->push_back(name() + ".late"); }
};
// Its overrides are private, which does not stop a virtual call through the base class from
// reaching them.
class HidesItsStep : public engine::Behaviour {
public:
    Log* log = nullptr;

private:
    void onPhysicsStep() override { log->push_back(name() + ".step"); }
    void onGui() override { log->push_back(name() + ".gui"); }
};

TEST(Lifecycle, EachPhaseReachesEveryComponentThatOverridesItsCallback) {
    Log log;
    Runtime rt;
    rt.assemble([&] {
        // Overrides nothing and must leave no trace in any phase.
        SceneObject::create("plain").addComponent<engine::Behaviour>();
        SceneObject::create("a").addComponent<UpdatesOnly>().log = &log;
        SceneObject::create("b").addComponent<InheritsUpdate>().log = &log;
        SceneObject::create("c").addComponent<HidesItsStep>().log = &log;
        SceneObject::create("d").addComponent<Probe>(log, "d");
    });
    log.clear();
    rt.frame(0.02);
    // Each phase finishes for all its components before the next begins, and within a phase the
    // order is a, b, c, d. Only the probe overrides start, so that phase has a single entry.
    EXPECT_EQ(log, (Log{"d.start", "c.step", "d.step", "c.gui", "d.gui", "a.update", "b.update",
                        "d.update", "b.late", "d.late"}));
}

}  // namespace
