/*
 * Lets bodies run into a wall, the ground, a trigger and each other, then checks who was told, in
 * what order and with what data. ContactLog components append to one log per test, so its order is
 * the order of the callbacks, while the Collision copies they keep hold the details. Values are
 * seen from the listener's side: the velocity is the other's minus its own, and the normal points
 * from the other towards it.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Collision;
using engine::RigidBody;
using engine::Runtime;
using engine::SceneObject;
using engine::Vector3;
using namespace physics_test;
using Log = std::vector<std::string>;

namespace {

TEST(ContactStart, ABodyHittingAWallReportsOnceToEverySideWithItsSpeedIntoIt) {
    // Declared before rt so that it outlives the components, which keep a pointer to it.
    Log log;
    Runtime rt;
    SceneObject& wall = staticBox("Wall", {10, 0, 0}, {1, 10, 10});
    auto& wallLog = wall.addComponent<ContactLog>(log, "wall");
    SceneObject& ball = object("Ball", {});
    RigidBody& b = body(ball, 2, false);
    ball.addComponent<ContactLog>(log, "ball");
    // The collider sits on a child while the body is on the parent, so both objects should hear of
    // the hit.
    SceneObject& shell = object("Shell", {}, &ball.transform());
    shell.addComponent<engine::SphereCollider>().setRadius(0.5f);
    auto& shellLog = shell.addComponent<ContactLog>(log, "shell");
    b.setVelocity({8, 0, 0});
    seconds(rt, 3);  // hits after about 1.1 s and stays against the wall

    // The wall was created first, so it hears first; the body's object hears after its collider's.
    EXPECT_EQ(log, (Log{"wall contact Shell", "shell contact Wall", "ball contact Wall"}));
    // at() throws if no contact was recorded, instead of reading past the end.
    const Collision& toBall = shellLog.contacts.at(0);
    EXPECT_EQ(toBall.collider, wall.getComponent<engine::Collider>());
    EXPECT_EQ(toBall.rigidBody, nullptr);
    EXPECT_NEAR(toBall.relativeVelocity.x, -8, 0.01f);  // the wall's velocity relative to the ball
    ASSERT_FALSE(toBall.contacts.empty());
    EXPECT_NEAR(toBall.contacts[0].normal.x, -1, 1e-3f);  // from the wall towards the ball
    EXPECT_NEAR(toBall.contacts[0].point.x, 9.5f, 0.1f);  // found within one step's travel

    const Collision& toWall = wallLog.contacts.at(0);
    EXPECT_EQ(toWall.rigidBody, &b);
    // The object is the one with the collider, although the body belongs to its parent, Ball.
    EXPECT_EQ(toWall.sceneObject, &shell);
    EXPECT_NEAR(toWall.relativeVelocity.x, 8, 0.01f);
    EXPECT_NEAR(toWall.contacts[0].normal.x, 1, 1e-3f);
}

TEST(ContactStart, TwoBodiesMeetingHeadOnReportTheirClosingSpeed) {
    Log log;
    Runtime rt;
    RigidBody& left = sphereBody("Left", {-3, 0, 0}, 0.5f, 1, false);
    RigidBody& right = sphereBody("Right", {3, 0, 0}, 0.5f, 1, false);
    auto& leftLog = left.sceneObject().addComponent<ContactLog>(log, "left");
    auto& rightLog = right.sceneObject().addComponent<ContactLog>(log, "right");
    left.setVelocity({3, 0, 0});
    right.setVelocity({-2, 0, 0});
    // The surfaces start 5 m apart and close at 5 m/s, so they meet after 1 s. The speeds reported
    // are those before the impact changes them: -2 - 3 = -5 for the left body.
    seconds(rt, 2);
    EXPECT_EQ(log, (Log{"left contact Right", "right contact Left"}));
    EXPECT_NEAR(leftLog.contacts.at(0).relativeVelocity.x, -5, 0.01f);
    EXPECT_NEAR(rightLog.contacts.at(0).relativeVelocity.x, 5, 0.01f);
}

TEST(ContactStart, ABoxThatLandsAndRestsReportsOnce) {
    Log log;
    Runtime rt;
    ground().addComponent<ContactLog>(log, "ground");
    RigidBody& crate = boxBody("Crate", {0, 2, 0}, {1, 1, 1}, 3);
    crate.setSleepAllowed(false);  // the resting contact stays live
    seconds(rt, 6);
    EXPECT_EQ(log, (Log{"ground contact Crate"}));
}

TEST(ContactStart, ATriggerNeverReportsAContact) {
    Log log;
    Runtime rt;
    staticBox("Zone", {0, 0, 3}, {4, 4, 1}, true).addComponent<ContactLog>(log, "zone");
    RigidBody& b = sphereBody("Ball", {}, 0.5f, 1, false);
    b.setVelocity({0, 0, 5});
    // The ball touches the zone after 0.4 s and is clear of it after 0.8 s.
    seconds(rt, 2);
    EXPECT_EQ(log, (Log{"zone trigger Ball"}));
    EXPECT_NEAR(b.velocity().z, 5, 1e-4f);  // passed through
}

}  // namespace
