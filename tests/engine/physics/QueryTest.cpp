/*
 * These tests cast rays and lines into small scenes and check what is hit, how far away and with
 * which normal. The line tests share one corridor of colliders and vary the mask, trigger
 * handling, excluded body and height, so each row shows which collider remains nearest. The other
 * tests cover ray length and direction, colliders moved before a step, collision between layers,
 * and gravity, all through the free functions of Physics.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::LayerMask;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::RigidBody;
using engine::Runtime;
using engine::SceneObject;
using engine::Vector3;
using namespace physics_test;
namespace Physics = engine::Physics;
namespace layers = engine::layers;

namespace {

constexpr int wallLayer = 8;

// Along +x from the origin: a trigger at 2, a body at 4 (a compound of two boxes), a wall on
// layer 8 at 6 and a plain wall at 10. Every box is 1 m deep.
struct Corridor {
    // As a member, the runtime is built before the constructor's body runs, so it already exists
    // when the objects are made.
    Runtime rt;
    RigidBody* body = nullptr;
    Corridor() {
        staticBox("Trigger", {2, 0, 0}, {1, 4, 4}, true);
        SceneObject& b = object("Body", {4, 0, 0});
        body = &physics_test::body(b, 1, false);
        box(object("Upper", {0, 1.5f, 0}, &b.transform()), {1, 1, 1});
        box(object("Lower", {0, 0, 0}, &b.transform()), {1, 1, 1});
        staticBox("LayeredWall", {6, 0, 0}, {1, 4, 4}).setLayer(wallLayer);
        staticBox("Wall", {10, 0, 0}, {1, 4, 4});
    }
};

struct LineCase {
    const char* what;
    LayerMask mask;
    QueryTriggers triggers;
    bool excludeBody;
    float height;         // of the line, m
    const char* hitName;  // nullptr: no hit
    float distance;
};

class Linecast : public ::testing::TestWithParam<LineCase> {};

TEST_P(Linecast, HitsTheNearestColliderThatPassesTheFilters) {
    Corridor c;
    const LineCase& k = GetParam();
    RaycastHit hit;
    const bool found = Physics::linecast({0, k.height, 0}, {20, k.height, 0}, hit, k.mask,
                                         k.triggers, k.excludeBody ? c.body : nullptr);
    // A fatal check, because the lines after it read a hit that is filled in only when something
    // was found.
    ASSERT_EQ(found, k.hitName != nullptr);
    if (!found) return;
    EXPECT_EQ(hit.sceneObject()->name(), k.hitName);
    EXPECT_NEAR(hit.distance, k.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, k.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.normal.magnitude(), 1, 1e-5f);
    // Only the two boxes of the body are child objects. The walls and the trigger have no parent,
    // so for them the hit must name no rigid body.
    EXPECT_EQ(hit.rigidBody, hit.sceneObject()->parent() ? c.body : nullptr);
}

const LayerMask noWallLayer = layers::all & ~layers::maskOf(wallLayer);

INSTANTIATE_TEST_SUITE_P(
    Filters, Linecast,
    ::testing::Values(LineCase{"solidBeforeTriggers", layers::defaultQuery, QueryTriggers::Ignore,
                               false, 0, "Lower", 3.5f},
                      LineCase{"eachChildOfABody", layers::defaultQuery, QueryTriggers::Ignore,
                               false, 1.5f, "Upper", 3.5f},
                      LineCase{"triggersWhenAsked", layers::defaultQuery, QueryTriggers::Collide,
                               false, 0, "Trigger", 1.5f},
                      LineCase{"excludedBody", layers::defaultQuery, QueryTriggers::Ignore, true, 0,
                               "LayeredWall", 5.5f},
                      LineCase{"layerMask", noWallLayer, QueryTriggers::Ignore, true, 0, "Wall",
                               9.5f},
                      LineCase{"emptyMask", 0u, QueryTriggers::Collide, false, 0, nullptr, 0}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

TEST(Raycast, AnEndlessRayIsPreciseAndAShortOneStopsShort) {
    Runtime rt;
    ground();
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 250 m, so it is measured in
    // metres and not in multiples of the direction.
    ASSERT_TRUE(Physics::raycast({3, 250, -7}, {0, -2, 0}, hit));
    EXPECT_NEAR(hit.distance, 250, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    EXPECT_FALSE(Physics::raycast({3, 250, -7}, {0, -1, 0}, hit, 249.0f));
    EXPECT_FALSE(Physics::raycast({3, 250, -7}, {0, 1, 0}, hit));
    EXPECT_FALSE(Physics::raycast({3, 250, -7}, Vector3::zero(), hit));
    EXPECT_FALSE(Physics::raycast({3, -0.2f, -7}, Vector3::up(), hit));  // starts inside the ground
}

TEST(Raycast, SeesAStaticColliderWhereItWasMovedAfterTheNextStep) {
    Runtime rt;
    SceneObject& wall = staticBox("Wall", {5, 0, 0}, {1, 4, 4});
    wall.transform().setPosition({8, 0, 0});
    steps(rt, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({}, Vector3::right(), hit));
    // The wall's near face is at 8 - 0.5 = 7.5. At its first place the answer would have been 4.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST(LayerCollision, IgnoredLayersPassThroughEachOtherAndCollideAgainWhenRestored) {
    Runtime rt;
    ground().setLayer(8);
    RigidBody& ghost = boxBody("Ghost", {0, 2, 0}, {1, 1, 1}, 1);
    ghost.sceneObject().setLayer(9);
    ASSERT_TRUE(Physics::layersCollide(8, 9));
    Physics::ignoreLayerCollision(8, 9);
    // Asked with the layers swapped, since the setting belongs to the pair and not to its order.
    EXPECT_FALSE(Physics::layersCollide(9, 8));
    seconds(rt, 1);
    EXPECT_LT(ghost.transform().position().y, -1.0f);

    Physics::ignoreLayerCollision(8, 9, false);
    RigidBody& solid = boxBody("Solid", {3, 2, 0}, {1, 1, 1}, 1);
    solid.sceneObject().setLayer(9);
    seconds(rt, 2);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
}

TEST(Gravity, DefaultsToEarthAndCanBeChanged) {
    Runtime rt;
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    RigidBody& b = sphereBody("Ball", {0, 10, 0}, 0.5f, 1);
    Physics::setGravity({2, 0, 0});
    steps(rt, 10);
    // Ten steps of 0.02 s make 0.2 s, and at 2 m/s² that gives 0.4 m/s.
    EXPECT_NEAR(b.velocity().x, 2 * 0.2f, 1e-4f);
    EXPECT_NEAR(b.velocity().y, 0, 1e-6f);
}

}  // namespace
