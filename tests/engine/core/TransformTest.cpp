/*
 * Pins down the axis and angle conventions of transforms and what parenting does to a pose.
 * Forward is +z, right is +x and up is +y; angles are in degrees, and a positive yaw turns forward
 * towards right. Poses are set through world or local setters and read back through the other
 * side, so parent position, rotation and scale all take part. Results are compared within a
 * tolerance because they come from float arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using engine::Quaternion;
using engine::Runtime;
using engine::SceneObject;
using engine::Vector3;

namespace {

void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, APositiveYawTurnsForwardTowardsRight) {
    Runtime rt;
    SceneObject& o = rt.createObject("o");
    o.transform().setRotation(Quaternion::euler(0, 90, 0));
    expectNear(o.transform().forward(), {1, 0, 0});
    expectNear(o.transform().right(), {0, 0, -1});
    o.transform().setRotation(Quaternion::euler(90, 0, 0));  // pitch tips the nose down
    expectNear(o.transform().forward(), {0, -1, 0});
}

TEST(Transform, EulerAnglesApplyRollThenPitchThenYawAndReadBackIn0To360) {
    const Vector3 angles{10, 250, 30};
    const Quaternion q = Quaternion::euler(angles);
    // The rightmost factor acts first: roll 30 about forward, then pitch 10 about right, then yaw
    // 250 about up.
    const Quaternion composed = Quaternion::angleAxis(250, Vector3::up()) *
                                Quaternion::angleAxis(10, Vector3::right()) *
                                Quaternion::angleAxis(30, Vector3::forward());
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1, and
    // its absolute value is compared.
    EXPECT_NEAR(std::fabs(Quaternion::dot(q, composed)), 1.0f, 1e-6f);
    expectNear(q.eulerAngles(), angles, 1e-2f);
    // Negative angles come back in the 0 to 360 range: -10 as 350 and -90 as 270.
    expectNear(Quaternion::euler(-10, -90, 0).eulerAngles(), {350, 270, 0}, 1e-2f);
}

TEST(Transform, ParentingKeepsOrResetsTheWorldPose) {
    Runtime rt;
    SceneObject& parent = rt.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quaternion::euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});

    SceneObject& kept = rt.createObject("kept");
    kept.transform().setPosition({10, 0, 5});
    kept.transform().setParent(&parent.transform(), true);
    expectNear(kept.transform().position(), {10, 0, 5});
    // The world offset from the parent is (0, 0, 5). The parent's right points to -z, so that is
    // -5 along its x axis, and its scale of 2 halves this to -2.5.
    expectNear(kept.transform().localPosition(), {-2.5f, 0, 0});
    // The world size is kept as well, although the parent is scaled by 2.
    expectNear(kept.transform().lossyScale(), {1, 1, 1});

    SceneObject& moved = rt.createObject("moved");
    moved.transform().setLocalPosition({0, 0, 1});
    // With false the local position (0, 0, 1) is kept and the world position changes instead.
    moved.transform().setParent(&parent.transform(), false);
    expectNear(moved.transform().position(), {12, 0, 0});  // 2 m along the parent's forward (+x)

    const Vector3 p = parent.transform().transformPoint({1, 2, 3});
    expectNear(parent.transform().inverseTransformPoint(p), {1, 2, 3});
    const Vector3 d = parent.transform().transformDirection({0, 0, 1});
    expectNear(d, {1, 0, 0});
    expectNear(parent.transform().inverseTransformDirection(d), {0, 0, 1});
    // A direction is only rotated and keeps its length of 1, while a vector is scaled too and
    // comes out 2 long.
    expectNear(parent.transform().transformVector({0, 0, 1}), {2, 0, 0});
}

TEST(Transform, LookAtRotateAndCycleRefusal) {
    Runtime rt;
    SceneObject& a = rt.createObject("a");
    SceneObject& b = rt.createObject("b");
    a.transform().lookAt({0, 0, -10});
    expectNear(a.transform().forward(), {0, 0, -1});
    // rotate() adds to the rotation already there, so the turn left by lookAt is cleared first.
    a.transform().setRotation(Quaternion::identity());
    a.transform().rotate({0, 1, 0}, 90.0f);
    expectNear(a.transform().forward(), {1, 0, 0});

    b.transform().setParent(&a.transform());
    a.transform().setParent(&b.transform());  // would make a cycle
    // The request is ignored without an exception: a stays a root and b keeps its parent.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
    EXPECT_EQ(a.transform().find("b"), &b.transform());
}

TEST(Transform, PoseVersionGrowsWhenAnAncestorMoves) {
    Runtime rt;
    SceneObject& a = rt.createObject("a");
    SceneObject& b = rt.createObject("b");
    b.transform().setParent(&a.transform());
    const auto before = b.transform().poseVersion();
    // Only the parent moves. The local pose of b is unchanged, but its world pose is not, so its
    // version must grow.
    a.transform().setPosition({1, 0, 0});
    EXPECT_GT(b.transform().poseVersion(), before);
}

}  // namespace
