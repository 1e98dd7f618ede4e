#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/engine/physics/PoseTrace.h"

using engine::ForceMode;
using engine::RigidBody;
using engine::Runtime;
using engine::Vector3;
using namespace physics_test;

namespace {

// A stack of boxes knocked over by a ball that is pushed every step; hashes every pose of
// every frame.
std::uint64_t run(float push) {
    Runtime rt;
    std::vector<RigidBody*> bodies;
    rt.assemble([&] {
        ground();
        for (int i = 0; i < 6; ++i)
            bodies.push_back(&boxBody("Box", {0.1f * i, 0.5f + 1.01f * i, 5}, {1, 1, 1}, 2));
        bodies.push_back(&sphereBody("Ball", {0, 0.5f, 0}, 0.5f, 20));
    });
    PoseTrace trace;
    for (int frame = 0; frame < 240; ++frame) {
        bodies.back()->addForce({0.3f, 0, push}, ForceMode::Acceleration);
        rt.frame(1.0 / 60.0);
        for (RigidBody* b : bodies) {
            trace.add(b->transform().position());
            trace.add(b->transform().rotation());
        }
    }
    EXPECT_LT(bodies.front()->transform().position().y, 3.0f) << "the stack should have fallen";
    return trace.hash();
}

TEST(Determinism, TwoFreshWorldsGiveTheSameTraceOfPoses) {
    const std::uint64_t first = run(40);
    EXPECT_EQ(run(40), first);
    EXPECT_NE(run(41), first);  // and the trace does see a different input
}

}  // namespace
