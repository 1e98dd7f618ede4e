/*
 * These tests step a PhysicsWorld through a Runtime and check when pre-step hooks run, how long
 * they live, and how bodies react when the colliders around them change. Callbacks and hooks write
 * to a shared log or counter, and the tests compare it after a known number of steps. The body
 * tests alter the scene in mid-run and read the resulting heights.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::ForceMode;
using engine::PhysicsWorld;
using engine::RigidBody;
using engine::Runtime;
using engine::SceneObject;
using engine::Vector3;
using namespace physics_test;
using Log = std::vector<std::string>;

namespace {

struct StepProbe : engine::Behaviour {
    Log* log;
    explicit StepProbe(Log& l) : log(&l) {}
    void onPhysicsStep() override { log->push_back("physics step"); }
};

TEST(PreStepHook, RunsAfterThePhysicsStepCallbacksAndBeforeTheWorldInOrderAdded) {
    Log log;
    Runtime rt;
    RigidBody& b = boxBody("Box", {0, 10, 0}, {1, 1, 1}, 1, false);
    SceneObject& owner = object("Owner", {});
    owner.addComponent<StepProbe>(log);
    PhysicsWorld& world = PhysicsWorld::current();
    world.addPreStepHook(owner, [&](float step) {
        log.push_back("hook a " + std::to_string(b.transform().position().x));
        b.addForce({1, 0, 0}, ForceMode::VelocityChange);  // counts in this very step
        EXPECT_FLOAT_EQ(step, 0.02f);
    });
    world.addPreStepHook(owner, [&](float) { log.push_back("hook b"); });
    rt.frame(0.0);                          // starts the probe
    b.transform().setPosition({3, 10, 0});  // the teleport reaches the body before the hooks
    steps(rt, 1);
    EXPECT_EQ(log, (Log{"physics step", "hook a 3.000000", "hook b"}));
    // The velocity change of 1 m/s acts for one step of 0.02 s, so the box moves from the
    // teleported x = 3 to 3.02.
    EXPECT_NEAR(b.transform().position().x, 3.02f, 1e-5f);
}

TEST(PreStepHook, IsSkippedWhileItsOwnerIsInactiveAndDroppedWithIt) {
    int calls = 0;
    Log log;
    Runtime rt;
    SceneObject& owner = object("Owner", {});
    auto& component = owner.addComponent<StepProbe>(log);
    PhysicsWorld::current().addPreStepHook(component, [&](float) { ++calls; });
    const std::uint64_t removed =
        PhysicsWorld::current().addPreStepHook(component, [&](float) { calls += 100; });
    // Were this hook still registered, each step would add 100 to the count.
    PhysicsWorld::current().removePreStepHook(removed);
    steps(rt, 2);
    EXPECT_EQ(calls, 2);
    owner.setActive(false);
    steps(rt, 2);
    EXPECT_EQ(calls, 2);
    owner.setActive(true);
    rt.destroy(owner);
    steps(rt, 3);  // the destroy happens at the end of the first of these frames
    // Two steps while active, none while inactive, then one more before the destroy takes effect:
    // 2 + 0 + 1 = 3.
    EXPECT_EQ(calls, 3);
}

TEST(PhysicsWorld, ABodyRestingOnARemovedGroundWakesAndFalls) {
    Runtime rt;
    SceneObject& floor = ground();
    RigidBody& crate = boxBody("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    seconds(rt, 4);
    // The fall below shows a wake-up only if the crate really was asleep first.
    ASSERT_TRUE(crate.isSleeping());
    floor.setActive(false);
    seconds(rt, 1);
    EXPECT_LT(crate.transform().position().y, -1.0f);
}

TEST(PhysicsWorld, CollidersJoinABodyAddedLaterAndFallToTheStaticWorldWhenItGoes) {
    Runtime rt;
    ground();
    SceneObject& crate = object("Crate", {0, 3, 0});
    box(object("Part", {0, 0, 0}, &crate.transform()), {1, 1, 1});
    steps(rt, 5);
    EXPECT_EQ(crate.transform().position().y, 3.0f);  // static so far

    RigidBody& b = body(crate, 1);
    seconds(rt, 2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    // A ball dropped on the crate after its body is gone still lands on the part, now static.
    rt.destroy(b);
    rt.frame(0.0);
    RigidBody& ball = sphereBody("Ball", {0, 3, 0}, 0.25f, 1);
    seconds(rt, 2);
    // The part's top is at 0.5 + 0.5 = 1 m, and the ball's radius adds 0.25.
    EXPECT_NEAR(ball.transform().position().y, 1.25f, 0.02f);
}

}  // namespace
