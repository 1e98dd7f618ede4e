/*
 * These tests drive single rigid bodies with forces, torques, teleports and settings, step the
 * runtime, and compare the motion with values worked out by hand. Parameterized suites cover
 * resting heights, force modes and non-finite input, while plain tests cover the rest, such as
 * drag, centre of mass, kinematic bodies and sleep. Many bodies are made without gravity, so that
 * the effect under test is the only thing that moves them. Forces are gathered first and take
 * effect in the next step, which is why the tests step before they read a velocity changed by a
 * force.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/FiniteGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::ForceMode;
using engine::Quaternion;
using engine::RigidBody;
using engine::Runtime;
using engine::SceneObject;
using engine::Vector3;
using namespace physics_test;

namespace {

constexpr float h = 0.02f;  // s, the default step

void expectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RestCase {
    const char* shape;
    std::function<void(SceneObject&)> addCollider;
    float restingHeight;  // m, of the object's origin
};

class DroppedBody : public ::testing::TestWithParam<RestCase> {};

TEST_P(DroppedBody, ComesToRestOnTheGroundAtItsHeight) {
    Runtime rt;
    ground();
    SceneObject& o = object("Dropped", {0, 3, 0});
    // The body is added before its collider, so every row also relies on a collider joining a body
    // that already exists.
    body(o, 5);
    GetParam().addCollider(o);
    seconds(rt, 4);
    EXPECT_NEAR(o.transform().position().y, GetParam().restingHeight, 0.02f);
    EXPECT_LT(o.getComponent<RigidBody>()->velocity().magnitude(), 0.05f);
    EXPECT_LT(Quaternion::angle(o.transform().rotation(), Quaternion::identity()), 1.0f);
}

// The expected height is that of the object's origin, not of the collider's centre. A centred box
// rests at half its height, so the flat one rests at 0.2 / 2 = 0.1. The offset box has its centre
// 0.5 m above the origin, which puts its underside at the origin and the origin on the ground. The
// scaled box is 1 × 0.5 high and rests at 0.25.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DroppedBody,
    ::testing::Values(RestCase{"box",
                               [](SceneObject& o) {
                                   box(o, {1, 1, 1});
                               },
                               0.5f},
                      RestCase{"flat box",
                               [](SceneObject& o) {
                                   box(o, {2, 0.2f, 3});
                               },
                               0.1f},
                      RestCase{"sphere",
                               [](SceneObject& o) {
                                   o.addComponent<engine::SphereCollider>().setRadius(0.4f);
                               },
                               0.4f},
                      RestCase{"offset box",
                               [](SceneObject& o) {
                                   box(o, {1, 1, 1}).setCenter({0, 0.5f, 0});
                               },
                               0.0f},
                      RestCase{"scaled box",
                               [](SceneObject& o) {
                                   o.transform().setLocalScale({2, 0.5f, 2});
                                   box(o, {1, 1, 1});
                               },
                               0.25f}),
    [](const auto& testCase) {
        std::string name = testCase.param.shape;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "flat
        // box" becomes "flat_box".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(RigidBody, ASphereRollsDownASlope) {
    Runtime rt;
    const float slope = 10.0f;  // degrees, falling away towards +z
    SceneObject& ramp = staticBox("Ramp", {}, {60, 1, 60});
    ramp.transform().setRotation(Quaternion::euler(slope, 0, 0));
    // The ramp is 1 m thick. Moving its centre half a metre down along its own normal brings the
    // upper surface through the world origin, so a ball of radius 0.5 placed at up * 0.5 starts
    // out just touching it.
    ramp.transform().setPosition(ramp.transform().rotation() * Vector3(0, -0.5f, 0));
    const Vector3 up = ramp.transform().up();
    RigidBody& ball = sphereBody("Ball", up * 0.5f, 0.5f, 2);
    seconds(rt, 2);

    const Vector3 downhill = ramp.transform().forward();
    const float speed = Vector3::dot(ball.velocity(), downhill);
    // A solid sphere rolling without slipping accelerates at 5/7 g sin(slope).
    const float expected = 5.0f / 7.0f * 9.81f * std::sin(slope * 3.14159265f / 180.0f) * 2.0f;
    // For 10 degrees and 2 s the formula gives about 2.43 m/s. A ball that slid without friction
    // would reach about 3.41, well outside the 8 % allowed.
    EXPECT_NEAR(speed, expected, 0.08f * expected);
    // Rolling without slipping ties the spin to the speed: angular speed times the radius of 0.5
    // equals the speed along the slope.
    EXPECT_NEAR(ball.angularVelocity().magnitude() * 0.5f, speed, 0.05f * speed);
    EXPECT_NEAR(Vector3::dot(ball.transform().position(), up), 0.5f,
                0.02f);  // still on the surface
}

// The torque suite uses the same rows. There the mass sets the inertia, and the expected value is
// an angular velocity in rad/s.
struct ModeCase {
    ForceMode mode;
    float mass;      // kg
    float expected;  // m/s after one step of pushing with 10 (N, m/s², N·s or m/s)
};

class LinearForceMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(LinearForceMode, ChangesVelocityInTheNextStep) {
    Runtime rt;
    RigidBody& b = boxBody("Box", {0, 10, 0}, {1, 1, 1}, GetParam().mass, false);
    b.addForce({5, 0, 0}, GetParam().mode);
    b.addForce({5, 0, 0}, GetParam().mode);    // accumulates
    // The forces are only stored so far, so the velocity must still be exactly zero.
    EXPECT_EQ(b.velocity(), Vector3::zero());  // nothing moves before the step
    steps(rt, 1);
    EXPECT_NEAR(b.velocity().x, GetParam().expected, 1e-4f);
    steps(rt, 1);
    EXPECT_NEAR(b.velocity().x, GetParam().expected, 1e-4f);  // applied once only
}

// The two pushes of 5 add up to 10. With 2 kg, Force gives 10 * 0.02 / 2 = 0.1 m/s and Impulse 10
// / 2 = 5. Acceleration gives 0.2 and VelocityChange 10 for either mass, which is why each mode
// appears with two masses.
INSTANTIATE_TEST_SUITE_P(Modes, LinearForceMode,
                         ::testing::Values(ModeCase{ForceMode::Force, 2, 10 * h / 2},
                                           ModeCase{ForceMode::Force, 8, 10 * h / 8},
                                           ModeCase{ForceMode::Impulse, 2, 10.0f / 2},
                                           ModeCase{ForceMode::Impulse, 8, 10.0f / 8},
                                           ModeCase{ForceMode::Acceleration, 2, 10 * h},
                                           ModeCase{ForceMode::Acceleration, 8, 10 * h},
                                           ModeCase{ForceMode::VelocityChange, 2, 10},
                                           ModeCase{ForceMode::VelocityChange, 8, 10}));

class TorqueMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TorqueMode, ChangesAngularVelocityThroughInertiaOrNot) {
    Runtime rt;
    // A 1 m cube: I = m/6 about every axis.
    RigidBody& b = boxBody("Cube", {0, 10, 0}, {1, 1, 1}, GetParam().mass, false);
    // Without drag, and with a limit far above the largest expected 10 rad/s, only the torque
    // decides the result.
    b.setAngularDrag(0);
    b.setMaxAngularVelocity(100);
    EXPECT_NEAR(b.inertiaTensorLocal().y, GetParam().mass / 6, 1e-5f);
    b.addTorque({0, 10, 0}, GetParam().mode);
    steps(rt, 1);
    EXPECT_NEAR(b.angularVelocity().y, GetParam().expected, 1e-3f);
}

// Masses of 6 and 12 kg give inertias of 1 and 2 kg·m². Force therefore yields 0.2 and 0.1 rad/s
// and Impulse 10 and 5, while the other two modes do not depend on the inertia.
INSTANTIATE_TEST_SUITE_P(Modes, TorqueMode,
                         ::testing::Values(ModeCase{ForceMode::Force, 6, 10 * h / 1},
                                           ModeCase{ForceMode::Force, 12, 10 * h / 2},
                                           ModeCase{ForceMode::Impulse, 6, 10.0f / 1},
                                           ModeCase{ForceMode::Impulse, 12, 10.0f / 2},
                                           ModeCase{ForceMode::Acceleration, 6, 10 * h},
                                           ModeCase{ForceMode::Acceleration, 12, 10 * h},
                                           ModeCase{ForceMode::VelocityChange, 6, 10},
                                           ModeCase{ForceMode::VelocityChange, 12, 10}));

TEST(RigidBody, RelativeForcesAndTorquesUseTheBodyAxesAndForcesAtAPointTurnIt) {
    Runtime rt;
    RigidBody& b = boxBody("Box", {0, 10, 0}, {1, 1, 1}, 6, false);
    b.setAngularDrag(0);
    b.transform().setRotation(Quaternion::euler(0, 90, 0));  // body +x is world -z
    b.addRelativeForce({1, 0, 0}, ForceMode::VelocityChange);
    b.addRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
    steps(rt, 1);
    expectNear(b.velocity(), {0, 0, -1}, 1e-4f);
    expectNear(b.angularVelocity(), {0, 0, -1}, 1e-4f);

    // Both velocities are cleared so that the second half measures the impulse alone.
    b.setVelocity(Vector3::zero());
    b.setAngularVelocity(Vector3::zero());
    // An impulse of 1 N·s along +z, 1 m to the right of the centre: torque arm x × z = -y.
    b.addForceAtPosition({0, 0, 1}, b.worldCenterOfMass() + Vector3(1, 0, 0), ForceMode::Impulse);
    steps(rt, 1);
    // An off-centre impulse changes the linear velocity just as a central one would: 1 N·s on 6 kg
    // gives 1/6 m/s. The turning comes on top of that.
    expectNear(b.velocity(), {0, 0, 1.0f / 6}, 1e-4f);
    expectNear(b.angularVelocity(), {0, -1, 0}, 1e-3f);  // I = 1 kg·m²
}

TEST(RigidBody, CentreOfMassFollowsTheCollidersUntilSetAndTheBodyTurnsAboutIt) {
    Runtime rt;
    SceneObject& o = object("Body", {0, 10, 0});
    RigidBody& b = body(o, 4, false);
    box(o, {1, 1, 1}).setCenter({0, 1, 0});
    // With no centre set by hand, the body takes that of its only collider, which sits 1 m above
    // the origin.
    EXPECT_EQ(b.centerOfMass(), Vector3(0, 1, 0));

    const Vector3 com{0.5f, -0.25f, 1};
    b.setCenterOfMass(com);
    // The version is read after the first call, so the check below concerns only the repeated one.
    const std::uint64_t version = o.transform().poseVersion();
    b.setCenterOfMass(com);  // the same value again changes nothing
    EXPECT_EQ(o.transform().poseVersion(), version);
    expectNear(b.worldCenterOfMass(), Vector3(0, 10, 0) + com, 1e-5f);
    steps(rt, 1);
    expectNear(o.transform().position(), {0, 10, 0}, 1e-5f);  // setting it did not move the object

    b.setAngularDrag(0);
    b.setAngularVelocity({0, 1, 0});
    steps(rt, 25);  // half a radian
    // A free body turns about its centre of mass, so that point has to stay where it was while the
    // object's origin swings around it.
    expectNear(b.worldCenterOfMass(), Vector3(0, 10, 0) + com, 1e-3f);
    const Vector3 arm = o.transform().position() - b.worldCenterOfMass();
    // At 1 rad/s, 25 steps of 0.02 s turn the body by 0.5 rad, about 28.6 degrees. The arm from
    // the centre of mass to the origin starts as -com and must have turned by the same angle.
    expectNear(arm, Quaternion::euler(0, 0.5f * 180 / 3.14159265f, 0) * -com, 1e-3f);
    // The centre of mass is at rest, so a point's velocity is just the angular velocity crossed
    // with its arm.
    expectNear(b.pointVelocity(o.transform().position()), Vector3::cross({0, 1, 0}, arm), 1e-3f);
}

TEST(RigidBody, DragDecaysVelocityExponentiallyPerSecond) {
    Runtime rt;
    RigidBody& b = boxBody("Box", {0, 10, 0}, {1, 1, 1}, 1, false);
    b.setDrag(0.5f);
    b.setAngularDrag(2);
    b.setVelocity({10, 0, 0});
    b.setAngularVelocity({0, 4, 0});
    steps(rt, 50);
    // Fifty steps are one second, so the drag appears directly as the exponent: 10 * exp(-0.5) is
    // about 6.07 m/s, and 4 * exp(-2) about 0.54 rad/s.
    EXPECT_NEAR(b.velocity().x, 10 * std::exp(-0.5f), 1e-3f);
    EXPECT_NEAR(b.angularVelocity().y, 4 * std::exp(-2.0f), 1e-3f);
}

TEST(RigidBody, AngularVelocityIsClampedToTheMaximum) {
    Runtime rt;
    RigidBody& b = boxBody("Box", {0, 10, 0}, {1, 1, 1}, 1, false);
    b.setMaxAngularVelocity(2);
    b.addTorque({0, 30, 40}, ForceMode::VelocityChange);
    steps(rt, 1);
    EXPECT_NEAR(b.angularVelocity().magnitude(), 2, 1e-4f);
    // The request has length 50, since 30, 40 and 50 form a right triangle. The clamp shortens it
    // to 2 but must keep the direction (0, 0.6, 0.8); clamping each axis separately would give
    // equal parts.
    expectNear(b.angularVelocity().normalized(), {0, 0.6f, 0.8f}, 1e-4f);
}

TEST(RigidBody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Runtime rt;
    RigidBody& b = boxBody("Box", {0, 10, 0}, {1, 1, 1}, 1, false);
    b.setVelocity({5, 0, 0});
    steps(rt, 1);
    b.transform().setPosition({100, 20, 0});
    steps(rt, 1);
    // The step after the teleport starts from the new place and adds 5 m/s * 0.02 s = 0.1 m.
    expectNear(b.transform().position(), {100 + 5 * h, 20, 0}, 1e-4f);
    expectNear(b.velocity(), {5, 0, 0}, 1e-5f);

    // teleport() moves the body at once: a ray sees it before any step.
    b.teleport({-50, 3, 0}, Quaternion::identity());
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast({-50, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidBody, &b);
    // The box's centre is at 3 and its top at 3.5, so a ray from 10 travels 6.5 m.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST(RigidBody, AKinematicBodyIgnoresGravityAndForcesAndFollowsItsTransform) {
    Runtime rt;
    RigidBody& platform = boxBody("Platform", {0, 5, 0}, {4, 1, 4}, 10);
    platform.setKinematic(true);
    // This would send a dynamic body off at 1000 m/s, so the tight tolerance below leaves no room
    // for even a small part of it.
    platform.addForce({0, 1000, 0}, ForceMode::VelocityChange);
    seconds(rt, 1);
    expectNear(platform.transform().position(), {0, 5, 0}, 1e-6f);

    // A crate dropped on it rests there, and falls once the platform is made dynamic.
    RigidBody& crate = boxBody("Crate", {0, 7, 0}, {1, 1, 1}, 1);
    seconds(rt, 2);
    // The platform's top is at 5.5, and half the crate's height is added to that.
    EXPECT_NEAR(crate.transform().position().y, 6.0f, 0.02f);
    platform.setKinematic(false);
    seconds(rt, 0.5);
    // Half a second of free fall is about 1.2 m, so the platform drops from 5 to about 3.8 and the
    // crate from 6 to about 4.8.
    EXPECT_LT(platform.transform().position().y, 4.0f);
    EXPECT_LT(crate.transform().position().y, 5.0f);
}

TEST(RigidBody, ARestingBodySleepsUnlessSleepIsDisallowedAndAForceWakesIt) {
    Runtime rt;
    ground();
    RigidBody& sleeper = boxBody("Sleeper", {0, 0.5f, 0}, {1, 1, 1}, 1);
    RigidBody& awake = boxBody("Awake", {5, 0.5f, 0}, {1, 1, 1}, 1);
    // The two boxes rest in the same way and differ only in this setting, so it alone explains why
    // one of them stays awake.
    awake.setSleepAllowed(false);
    seconds(rt, 4);
    EXPECT_TRUE(sleeper.isSleeping());
    EXPECT_FALSE(awake.isSleeping());
    sleeper.addForce({0, 5, 0}, ForceMode::VelocityChange);
    steps(rt, 1);
    EXPECT_FALSE(sleeper.isSleeping());
    // One step at 5 m/s lifts the box by nearly 0.1 m from 0.5, so 0.55 is passed only if the
    // force acted in the step that woke the body.
    EXPECT_GT(sleeper.transform().position().y, 0.55f);
}

}  // namespace

namespace {

// NaN and infinities sent into a body every frame: each is refused, the pose stays finite, the
// body goes on falling and comes to rest as if nothing had come, and the body says so once.
struct NonFiniteCase {
    const char* line;
    std::function<void(RigidBody&, float)> send;
};

class NonFiniteInput : public ::testing::TestWithParam<NonFiniteCase> {};

TEST_P(NonFiniteInput, IsRefusedTheBodyStaysFiniteAndItIsSaidOnce) {
    Runtime rt;
    ground();
    RigidBody& crate = boxBody("Crate", {0, 2, 0}, {1, 1, 1}, 10);
    // Cleared after the scene is built, so the counts at the end cover only what the bad input
    // caused.
    engine::Log::clear();
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        for (int frame = 0; frame < 60; ++frame) {
            GetParam().send(crate, bad);
            rt.frame(1.0 / 60);
            const engine::Transform& pose = crate.transform();
            // A fatal check: once a pose is no longer finite, later frames would only repeat the
            // failure. The message names the first bad frame and the value sent.
            ASSERT_TRUE(engine::FiniteGuard::finite(pose.position()) &&
                        engine::FiniteGuard::finite(pose.rotation()) &&
                        engine::FiniteGuard::finite(crate.velocity()) &&
                        engine::FiniteGuard::finite(crate.angularVelocity()))
                << "frame " << frame << " after " << bad;
        }
    }
    // Three values for 60 frames each make 3 s, enough for the crate to fall from 2 m and settle
    // at half its height.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.01f);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error,
                                 std::string("RigidBody on Crate: ") + GetParam().line),
              1u);
    // The first count asks for the expected message and this one for errors of any kind. Together
    // they show that the 180 frames of bad input produced that one message and no other.
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, NonFiniteInput,
    ::testing::Values(NonFiniteCase{"velocity",
                                    [](RigidBody& b, float v) {
                                        b.setVelocity({v, 0, 0});
                                    }},
                      NonFiniteCase{"angular velocity",
                                    [](RigidBody& b, float v) {
                                        b.setAngularVelocity({0, v, 0});
                                    }},
                      NonFiniteCase{"force or impulse",
                                    [](RigidBody& b, float v) {
                                        // Three calls with different modes and axes share one
                                        // expected message, so the single report holds for the
                                        // body and the kind of input, not for each function.
                                        b.addForce({0, v, 0}, ForceMode::Impulse);
                                        b.addRelativeForce({v, 0, 0}, ForceMode::VelocityChange);
                                        b.addForce({0, 0, v});
                                    }},
                      NonFiniteCase{"torque",
                                    [](RigidBody& b, float v) {
                                        b.addTorque({0, v, 0}, ForceMode::Impulse);
                                        b.addRelativeTorque({v, 0, 0});
                                    }},
                      NonFiniteCase{"position of a force",
                                    [](RigidBody& b, float v) {
                                        b.addForceAtPosition({0, 1, 0}, {v, 0, 0});
                                    }},
                      NonFiniteCase{"position",
                                    [](RigidBody& b, float v) {
                                        b.teleport({0, v, 0}, Quaternion::identity());
                                        // The position passed here is the body's own, so only the
                                        // rotation is bad. It is reported under the same
                                        // "position" message as the call before it.
                                        b.teleport(b.transform().position(),
                                                   Quaternion(v, 0, 0, 1));
                                    }}),
    [](const ::testing::TestParamInfo<NonFiniteCase>& param) {
        std::string name;
        // Spaces are not allowed in a GoogleTest name, so "angular velocity" becomes
        // "angularvelocity".
        for (char c : std::string(param.param.line))
            if (c != ' ') name += c;
        return name;
    });

}  // namespace
