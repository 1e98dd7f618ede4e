/*
 * These tests mount wheel colliders on a simple box cart and check contact, suspension load,
 * steering, spin, refused settings and debug drawing. The Runtime has to exist before a Cart is
 * made, and the wheels' contact data is read only after at least one step. Tests of a free wheel
 * hang the cart 5 m up without gravity, while tests of contact set four wheels on the ground at
 * their rest height, so that expected loads and positions follow from simple sums.
 */
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/FiniteGuard.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Quaternion;
using engine::RigidBody;
using engine::Runtime;
using engine::Vector3;
using engine::WheelCollider;
using engine::WheelHit;
using namespace physics_test;

namespace {

// A 400 kg box on one wheel per given position (the box's own frame), its centre of mass at
// the object's origin, which sits `height` above the ground.
struct Cart {
    RigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels;

    Cart(std::vector<Vector3> wheelPositions, float height = 0.4f, bool gravity = true) {
        engine::SceneObject& car = object("Cart", {0, height, 0});
        body = &physics_test::body(car, 400, gravity);
        // The box is 0.4 m high and centred 0.2 m above the origin, so its underside is level with
        // the origin and stays clear of the ground while the wheels carry it.
        box(car, {1.6f, 0.4f, 2.6f}).setCenter({0, 0.2f, 0});
        // Set by hand because the centre of mass would otherwise follow the box, 0.2 m higher.
        body->setCenterOfMass({0, 0, 0});
        body->setSleepAllowed(false);
        for (std::size_t i = 0; i < wheelPositions.size(); ++i) {
            engine::SceneObject& w =
                object("Wheel " + std::to_string(i), wheelPositions[i], &car.transform());
            wheels.push_back(&w.addComponent<WheelCollider>());
        }
    }
};

// Wheels whose rest point puts the ground 0.4 m below the centre of mass: 0.34 radius plus
// 0.125 of extension below the object.
const float wheelHeight = -0.4f + 0.34f + 0.125f;
// The height works out as 0.065 m above the cart's origin. With the origin at 0.4 the wheel object
// is at 0.465, and 0.125 of extension puts the hub at 0.34, exactly one radius above the ground.
std::vector<Vector3> fourCorners() {
    return {{-0.7f, wheelHeight, 1.1f},
            {0.7f, wheelHeight, 1.1f},
            {-0.7f, wheelHeight, -1.1f},
            {0.7f, wheelHeight, -1.1f}};
}

TEST(WheelCollider, AirborneWheelReportsARecordOfZeros) {
    Runtime rt;
    Cart cart({{0, 0, 0}}, 5.0f, false);
    steps(rt, 3);
    WheelCollider& wheel = *cart.wheels[0];
    WheelHit hit;
    // Filled with other values first, so the zeros below show that the call clears the record and
    // does not merely leave it alone.
    hit.point = {1, 2, 3};
    hit.forwardSlip = 0.7f;
    EXPECT_FALSE(wheel.getGroundHit(hit));
    EXPECT_FALSE(wheel.isGrounded());
    EXPECT_EQ(hit.point, Vector3::zero());
    EXPECT_EQ(hit.normal, Vector3::zero());
    EXPECT_EQ(hit.force, 0);
    EXPECT_EQ(hit.forwardSlip, 0);
    EXPECT_EQ(hit.sidewaysSlip, 0);
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FLOAT_EQ(wheel.suspensionExtension(), wheel.suspensionDistance());
    Vector3 position;
    Quaternion rotation;
    wheel.getWorldPose(position, rotation);
    // With nothing under it the suspension is fully extended, so the hub hangs the whole
    // suspension distance below the wheel object at 5 m.
    EXPECT_NEAR(position.y, 5.0f - wheel.suspensionDistance(), 1e-5f);
}

TEST(WheelCollider, GroundHitSeesTheGroundThroughItsOwnBodyAndTriggers) {
    Runtime rt;
    engine::SceneObject& g = ground();
    auto asphalt =
        std::make_shared<engine::PhysicsMaterial>(engine::PhysicsMaterial{"asphalt", 1.0f, 0});
    g.getComponent<engine::BoxCollider>()->setMaterial(asphalt);
    // This trigger fills heights 0.1 to 0.3 right under the front wheels at z = 1.1. If it counted
    // as ground, the contact height and the collider's name below would both be wrong.
    staticBox("Trigger", {0, 0.2f, 1.1f}, {4, 0.2f, 0.5f}, true);
    Cart cart(fourCorners());
    steps(rt, 2);
    for (WheelCollider* wheel : cart.wheels) {
        WheelHit hit;
        ASSERT_TRUE(wheel->getGroundHit(hit)) << wheel->name();
        EXPECT_TRUE(wheel->isGrounded());
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->sceneObject().name(), "Ground");
        EXPECT_EQ(hit.collider->material()->name, "asphalt");
        // At rest on its target position each wheel carries its quarter of the cart.
        EXPECT_NEAR(hit.force, 100 * 9.81f, 15) << wheel->name();
        EXPECT_NEAR(wheel->sprungMass(), 100, 1e-3f);
    }
}

TEST(WheelCollider, SteerAngleTurnsTheContactFrameRight) {
    Runtime rt;
    ground();
    Cart cart(fourCorners());
    cart.wheels[0]->setSteerAngle(30);
    cart.wheels[1]->setSteerAngle(-30);
    steps(rt, 1);
    const float s = std::sin(30 * engine::math::deg2Rad), c = std::cos(30 * engine::math::deg2Rad);
    struct Case {
        int wheel;
        Vector3 forward, sideways;
    };
    // With s = 0.5 and c about 0.87, a steer angle of 30 turns forward from +z towards +x, and
    // sideways from +x towards -z. The negative angle mirrors this, and the rear wheel, which is
    // not steered, keeps the cart's own axes.
    for (const Case& k : {Case{0, {s, 0, c}, {c, 0, -s}}, Case{1, {-s, 0, c}, {c, 0, s}},
                          Case{2, {0, 0, 1}, {1, 0, 0}}}) {
        WheelHit hit;
        ASSERT_TRUE(cart.wheels[k.wheel]->getGroundHit(hit));
        EXPECT_NEAR(Vector3::distance(hit.forwardDir, k.forward), 0, 1e-4f) << k.wheel;
        EXPECT_NEAR(Vector3::distance(hit.sidewaysDir, k.sideways), 0, 1e-4f) << k.wheel;
    }
    Vector3 position;
    Quaternion rotation;
    cart.wheels[0]->getWorldPose(position, rotation);
    EXPECT_NEAR(Vector3::distance(rotation * Vector3::forward(), {s, 0, c}), 0, 1e-4f);
    EXPECT_NEAR(position.y, 0.34f, 5e-3f) << "the visual wheel sits one radius above the ground";
}

TEST(WheelCollider, MotorSpinsTheWheelForwardAndAFreeWheelSlowsAsExpOfDampingOverInertia) {
    Runtime rt;
    Cart cart({{0, 0, 0}}, 5.0f, false);
    WheelCollider& wheel = *cart.wheels[0];
    wheel.setMotorTorque(200);
    // Only two steps, because the sign of top.z tells the direction of spin only while the wheel
    // has turned by less than half a turn.
    steps(rt, 2);
    Vector3 position;
    Quaternion rotation;
    wheel.getWorldPose(position, rotation);
    const Vector3 top = rotation * Vector3::up();
    EXPECT_GT(top.z, 0) << "rolling forward carries the top of the visual wheel forward";
    EXPECT_NEAR(top.x, 0, 1e-5f);

    steps(rt, 23);
    wheel.setMotorTorque(0);
    const float start = wheel.rpm();
    // The check below divides by this speed, so the wheel has to be spinning well first.
    ASSERT_GT(start, 100);
    steps(rt, 100);  // 2 s
    // The inertia of a solid disc, half the mass times the radius squared. With no torque and no
    // ground, damping alone slows the wheel, so the speed falls by exp(-rate * time / inertia).
    const float inertia = 0.5f * wheel.mass() * wheel.radius() * wheel.radius();
    EXPECT_NEAR(wheel.rpm() / start, std::exp(-wheel.wheelDampingRate() * 2.0f / inertia), 2e-3f);
}

TEST(WheelCollider, DisabledWheelsLeaveTheCarAndReadZeros) {
    Runtime rt;
    ground();
    Cart cart(fourCorners());
    steps(rt, 5);
    // Both left wheels off: the cart drops onto its left side.
    for (int i : {0, 2}) cart.wheels[i]->sceneObject().setActive(false);
    WheelHit hit;
    EXPECT_FALSE(cart.wheels[0]->getGroundHit(hit));
    steps(rt, 100);
    // The left wheels are on the -x side, so leaning that way tips the cart's up axis towards -x.
    EXPECT_LT(cart.body->transform().up().x, -0.05f);
    for (int i : {0, 2}) cart.wheels[i]->sceneObject().setActive(true);
    // Three seconds let the suspension lift the cart again and its swinging die out before the
    // strict check for level.
    steps(rt, 150);
    EXPECT_TRUE(cart.wheels[0]->getGroundHit(hit));
    EXPECT_NEAR(cart.body->transform().up().y, 1, 1e-4f) << "back on four wheels";
}

TEST(WheelCollider, SettersRefuseBadValuesAndKeepTheOldOnes) {
    Runtime rt;
    Cart cart({{0, 0, 0}});
    WheelCollider& wheel = *cart.wheels[0];
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        // Lambdas that capture nothing convert to plain function pointers, so each row carries its
        // own setter and getter and one loop serves them all.
        void (*set)(WheelCollider&, float);
        float (*get)(const WheelCollider&);
        float bad;
    };
    const Case cases[] = {
        {"wheel damping rate", [](WheelCollider& w, float v) { w.setWheelDampingRate(v); },
         [](const WheelCollider& w) { return w.wheelDampingRate(); }, 0.0f},
        {"wheel damping rate", [](WheelCollider& w, float v) { w.setWheelDampingRate(v); },
         [](const WheelCollider& w) { return w.wheelDampingRate(); }, -0.5f},
        {"radius", [](WheelCollider& w, float v) { w.setRadius(v); },
         [](const WheelCollider& w) { return w.radius(); }, 0.0f},
        {"mass", [](WheelCollider& w, float v) { w.setMass(v); },
         [](const WheelCollider& w) { return w.mass(); }, nan},
        {"suspension distance", [](WheelCollider& w, float v) { w.setSuspensionDistance(v); },
         [](const WheelCollider& w) { return w.suspensionDistance(); }, -0.1f},
        {"brake torque", [](WheelCollider& w, float v) { w.setBrakeTorque(v); },
         [](const WheelCollider& w) { return w.brakeTorque(); }, -10.0f},
        {"motor torque", [](WheelCollider& w, float v) { w.setMotorTorque(v); },
         [](const WheelCollider& w) { return w.motorTorque(); }, INFINITY},
        {"target position",
         [](WheelCollider& w, float v) {
             // The first two fields hold ordinary values, so it is the target position that gets
             // the whole spring refused.
             w.setSuspensionSpring({35000, 4500, v});
         },
         [](const WheelCollider& w) { return w.suspensionSpring().targetPosition; }, 1.5f},
    };
    for (const Case& c : cases) {
        // Cleared for every row, because the damping rate appears twice with the same message and
        // each row expects exactly one.
        engine::Log::clear();
        const float before = c.get(wheel);
        c.set(wheel, c.bad);
        EXPECT_EQ(c.get(wheel), before) << c.what;
        EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, std::string("Wheel 0: ") + c.what),
                  1u)
            << c.what;
    }
    engine::Log::clear();
    const engine::WheelFrictionCurve before = wheel.sidewaysFriction();
    // A curve is refused as a whole, and the message has to name the field at fault.
    wheel.setSidewaysFriction({0, 1, 0.5f, 1, 1});
    EXPECT_EQ(wheel.sidewaysFriction(), before);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error,
                                 "sideways friction curve refused, extremumSlip"),
              1u);
    // A good value after the refusals shows that the setter still works.
    wheel.setWheelDampingRate(1.5f);
    EXPECT_EQ(wheel.wheelDampingRate(), 1.5f);
}

// A car sets its wheels' torques and steering every step: a NaN or infinity from it is said once
// per wheel and value, not fifty times a second, and never reaches the wheel or the body.
TEST(WheelCollider, NonFiniteTorquesAndSteeringAreRefusedAndSaidOncePerWheel) {
    Runtime rt;
    ground();
    Cart cart(fourCorners());
    steps(rt, 10);
    engine::Log::clear();
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        for (int step = 0; step < 50; ++step) {
            for (WheelCollider* wheel : cart.wheels) {
                wheel->setMotorTorque(bad);
                wheel->setBrakeTorque(bad);
                wheel->setSteerAngle(bad);
            }
            steps(rt, 1);
            // Checked after every step, so the test stops at the first step that lets a bad value
            // through to the body.
            ASSERT_TRUE(engine::FiniteGuard::finite(cart.body->transform().position()) &&
                        engine::FiniteGuard::finite(cart.body->transform().rotation()));
        }
    }
    for (WheelCollider* wheel : cart.wheels) {
        // None of these was set before, so keeping the old value means staying at zero.
        EXPECT_EQ(wheel->motorTorque(), 0);
        EXPECT_EQ(wheel->brakeTorque(), 0);
        EXPECT_EQ(wheel->steerAngle(), 0);
        EXPECT_TRUE(std::isfinite(wheel->rpm()));
    }
    // Four wheels times three settings give 12 messages, although each setter was called with 150
    // bad values on each wheel.
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "refused as not finite"), 12u);
    // NaN is sent first, so the one message for the steer angle quotes nan. The infinities that
    // follow add none.
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "Wheel 3: steer angle nan refused"), 1u);
    // The cart still stands at its rest height, so the refused values did not disturb the
    // suspension either.
    EXPECT_NEAR(cart.body->transform().position().y, 0.4f, 0.02f);
}

TEST(WheelCollider, DrawsItsRayContactAndForcesWhenDebugDrawingIsOn) {
    Runtime rt;
    ground();
    Cart cart(fourCorners());
    engine::DebugDraw::setEnabled(true);
    steps(rt, 1);
    // The count is taken while drawing is still on. The switch is static and not part of this
    // cart, so it is turned off again before the test ends.
    const std::size_t drawn = engine::DebugDraw::recorded().size();
    engine::DebugDraw::setEnabled(false);
    EXPECT_EQ(drawn, 4u * 4u) << "ray, contact, load and tyre force per wheel";
}

}  // namespace
