// What rides on a body (its wheels, a camera on the bonnet) is drawn moved with the body's drawn
// pose, keeping its place on it; what does not is drawn where it is.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/gl/DrawnPoses.h"

using engine::Quaternion;
using engine::Vector3;

TEST(DrawnPoses, ObjectsOnABodyMoveWithItsDrawnPoseAndOthersStayPut) {
    engine::Runtime rt;
    rt.setPoseInterpolation(true);
    engine::SceneObject& car = engine::SceneObject::create("Car");
    car.addComponent<engine::BoxCollider>();
    auto& body = car.addComponent<engine::RigidBody>();
    // Without gravity or sleep the body keeps moving and turning by the velocities set below, so
    // its drawn pose has something to interpolate.
    body.setUseGravity(false);
    body.setSleepAllowed(false);
    body.setVelocity({8, 0, 0});
    body.setAngularVelocity({0, 3, 0});
    engine::SceneObject& wheel = engine::SceneObject::create("Wheel");
    wheel.transform().setParent(&car.transform(), false);
    wheel.transform().setLocalPosition({0.8f, -0.3f, 1.2f});
    engine::SceneObject& cone = engine::SceneObject::create("Cone");
    cone.transform().setPosition({3, 0, 3});
    rt.runFrames(8);
    // If the frames ended exactly on a physics step, both poses would agree and the checks below
    // would pass even if the body's drawn pose were ignored.
    ASSERT_NE(body.drawnPosition(), car.transform().position()) << "between two steps";

    engine::DrawnPoses poses;
    // The wheel's local offset is turned by the drawn rotation and added to the drawn position, as
    // a rigid attachment moves.
    const Vector3 wheelDrawn =
        body.drawnPosition() + body.drawnRotation() * Vector3(0.8f, -0.3f, 1.2f);
    EXPECT_NEAR((poses.position(wheel.transform()) - wheelDrawn).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::angle(poses.rotation(wheel.transform()), body.drawnRotation()), 0,
                0.05f);
    // Elements are read as (row, column): column 3 holds the translation and column 2 the object's
    // forward axis, which has unit length because nothing is scaled.
    const engine::Matrix4 model = poses.model(wheel.transform());
    EXPECT_NEAR(model.at(0, 3), wheelDrawn.x, 1e-4f);
    EXPECT_NEAR(model.at(2, 3), wheelDrawn.z, 1e-4f);
    const Vector3 forward = body.drawnRotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(model.at(0, 2), forward.x, 1e-4f);
    EXPECT_NEAR(model.at(2, 2), forward.z, 1e-4f);
    // Compared exactly, since the cone has no body above it and its position must come through
    // unaltered.
    EXPECT_EQ(poses.position(cone.transform()), Vector3(3, 0, 3));
}
