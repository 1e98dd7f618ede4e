// Fast bodies against thin static walls: without continuous collision a body covering more
// than the wall's thickness in one step passes through; with it the body stops at the wall
// whatever the angle, and keeps its speed along the wall.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Quaternion;
using engine::RigidBody;
using engine::Runtime;
using engine::Vector3;
using namespace physics_test;

namespace {

constexpr float wallZ = 20;  // m, the wall's near face

struct Shot {
    const char* what;
    bool continuous;
    float speed;          // m/s
    float yawDegrees;     // of the shot, about y; the wall faces -z
    float wallThickness;  // m
    bool smallBody;       // a 0.4 m cube instead of a car of two boxes
    bool stopsAtWall;
};

void PrintTo(const Shot& shot, std::ostream* os) {
    *os << shot.what;
}

class FastBodyAtAWall : public ::testing::TestWithParam<Shot> {};

TEST_P(FastBodyAtAWall, PassesOrStops) {
    const Shot& shot = GetParam();
    Runtime rt;
    staticBox("Wall", {0, 0, wallZ + shot.wallThickness / 2}, {200, 4, shot.wallThickness});
    engine::SceneObject& o = object("Body", {0, 0, 0});
    o.transform().setRotation(Quaternion::euler(0, shot.yawDegrees, 0));
    RigidBody& b = body(o, 1200, false);
    if (shot.smallBody) {
        box(o, {0.4f, 0.4f, 0.4f});
    } else {  // car-sized, of two boxes, as cars are built
        box(o, {1.7f, 0.5f, 4});
        box(o, {1.4f, 0.4f, 2}).setCenter({0, 0.45f, -0.2f});
    }
    b.setContinuousCollision(shot.continuous);
    b.setVelocity(o.transform().forward() * shot.speed);
    seconds(rt, 2);
    const float z = o.transform().position().z;
    if (shot.stopsAtWall) {
        EXPECT_LT(z, wallZ) << shot.what;
        EXPECT_LE(b.velocity().z, 0.5f) << shot.what << ": no speed left into the wall";
    } else {
        EXPECT_GT(z, wallZ + shot.wallThickness) << shot.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, FastBodyAtAWall,
    ::testing::Values(Shot{"small body, discrete", false, 80, 0, 0.3f, true, false},
                      Shot{"small body, continuous", true, 80, 0, 0.3f, true, true},
                      Shot{"car, thin wall", true, 80, 0, 0.3f, false, true},
                      Shot{"car at 30 degrees", true, 80, 30, 0.3f, false, true},
                      Shot{"car at 70 degrees", true, 80, 70, 0.3f, false, true},
                      Shot{"car, very fast", true, 300, 10, 0.3f, false, true},
                      Shot{"small body at 45 degrees", true, 120, 45, 0.3f, true, true}));

TEST(ContinuousCollision, ABodyScrapingAlongAWallKeepsGoing) {
    Runtime rt;
    staticBox("Wall", {0, 0, wallZ + 0.15f}, {400, 4, 0.3f});
    engine::SceneObject& o = object("Car", {0, 0, wallZ - 0.86f});
    o.transform().setRotation(Quaternion::euler(0, 90, 0));
    RigidBody& b = body(o, 1200, false);
    box(o, {1.7f, 0.5f, 4});
    b.setContinuousCollision(true);
    b.setVelocity({40, 0, 0.5f});  // along the wall, leaning into it
    seconds(rt, 1);
    EXPECT_GT(o.transform().position().x, 30);
    EXPECT_LT(o.transform().position().z, wallZ);
}

TEST(ContinuousCollision, TriggersAndLayersThatDoNotCollideLetTheBodyThrough) {
    Runtime rt;
    staticBox("Gate", {0, 0, 10}, {200, 4, 0.3f}, true);
    engine::SceneObject& ghost = staticBox("Ghost wall", {0, 0, 20}, {200, 4, 0.3f});
    ghost.setLayer(9);
    engine::Physics::ignoreLayerCollision(0, 9);
    RigidBody& b = boxBody("Car", {0, 0, 0}, {1.7f, 0.5f, 4}, 1200, false);
    b.setContinuousCollision(true);
    b.setVelocity({0, 0, 80});
    seconds(rt, 1);
    EXPECT_GT(b.transform().position().z, 60);
}

}  // namespace
