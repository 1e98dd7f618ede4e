// Bodies are drawn between their last two physics steps by how far the frame has come towards
// the next step, and exactly where their transform is wherever that would be wrong.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Quaternion;
using engine::RigidBody;
using engine::Runtime;
using engine::Vector3;
using namespace physics_test;

namespace {

// A body gliding and spinning in empty space, so each step moves and turns it.
RigidBody& glidingBody() {
    RigidBody& b = boxBody("Glider", {0, 2, 0}, {1, 1, 1}, 1, false);
    b.setDrag(0);
    b.setAngularDrag(0);
    b.setSleepAllowed(false);
    b.setVelocity({6, 0, 3});
    b.setAngularVelocity({0, 2, 0});
    return b;
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

Pose poseOf(const RigidBody& b) {
    return {b.transform().position(), b.transform().rotation()};
}

}  // namespace

TEST(DrawnPose, LiesBetweenTheLastTwoStepsByTheFramesShareOfTheNextStep) {
    Runtime rt;
    rt.setPoseInterpolation(true);
    RigidBody& b = glidingBody();
    rt.frame(1.0 / 60);
    Pose from = poseOf(b), to = poseOf(b);
    int between = 0;
    for (int frame = 2; frame <= 40; ++frame) {
        const Pose before = poseOf(b);
        const std::uint64_t steps = rt.physicsStepCount();
        rt.frame(1.0 / 60);
        ASSERT_LE(rt.physicsStepCount(), steps + 1) << "60 Hz frames over 50 Hz steps";
        if (rt.physicsStepCount() == steps + 1) from = before, to = poseOf(b);

        // The time the frames have run past the last step, over the step.
        const double past = frame / 60.0 - static_cast<double>(rt.physicsStepCount()) * 0.02;
        const float alpha = rt.physicsAlpha();
        ASSERT_NEAR(alpha, past / 0.02, 1e-4) << "frame " << frame;
        const Vector3 expected = from.position + (to.position - from.position) * alpha;
        EXPECT_NEAR((b.drawnPosition() - expected).magnitude(), 0, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(Quaternion::angle(b.drawnRotation(),
                                      Quaternion::slerp(from.rotation, to.rotation, alpha)),
                    0, 0.05f)
            << "frame " << frame;
        if (alpha > 0.05f && alpha < 0.95f) {
            ++between;
            EXPECT_GT((b.drawnPosition() - to.position).magnitude(), 0.005f) << "frame " << frame;
        }
    }
    EXPECT_GT(between, 20) << "most frames fall between two steps";
}

TEST(DrawnPose, IsTheTransformWithoutInterpolationAfterATeleportAndAtRest) {
    Runtime rt;
    RigidBody& b = glidingBody();
    rt.runFrames(7);
    // Off (headless): the very pose physics left, bit for bit.
    EXPECT_EQ(b.drawnPosition(), b.transform().position());
    EXPECT_EQ(b.drawnRotation(), b.transform().rotation());

    rt.setPoseInterpolation(true);
    rt.runFrames(7);
    ASSERT_GT(rt.physicsAlpha(), 0.05f);
    ASSERT_NE(b.drawnPosition(), b.transform().position());
    // Moved by a script between steps: shown where it went, not swept there.
    b.teleport({50, 2, 50}, Quaternion::identity());
    EXPECT_EQ(b.drawnPosition(), Vector3(50, 2, 50));
    EXPECT_EQ(b.drawnRotation(), Quaternion::identity());

    // A body the last step left where it was is drawn there.
    ground();
    RigidBody& resting = boxBody("Resting", {4, 0.5f, 0}, {1, 1, 1}, 1);
    resting.sleep();
    rt.runFrames(5);
    EXPECT_EQ(resting.drawnPosition(), resting.transform().position());
}
