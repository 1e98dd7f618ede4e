// Sparks where the body hits something hard, from the collision threshold up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "tests/game/vehicle/CarFixture.h"

namespace {

struct SparkCase {
    const char* name;
    float speed;  // m/s towards the wall
    // Read only while particle effects are on; with them off the test returns before any spark is
    // counted.
    bool sparks;
    bool particleEffects = true;
};

class CarSparks : public ::testing::TestWithParam<SparkCase> {};

TEST_P(CarSparks, AHitAtTheCollisionThresholdOrAboveThrowsSparksThatDieOut) {
    const SparkCase c = GetParam();
    // The setting is a negative, so particleEffects = false turns dontUseAnyParticleEffects on. It
    // goes in through the world's constructor because it has to hold before the car is added.
    vehicle_test::CarWorld world(
        [&](game::Vexa_Settings& s) { s.dontUseAnyParticleEffects = !c.particleEffects; });
    vehicle_test::TestCar made = world.addCar();
    world.rt.assemble([&] {
        engine::SceneObject& wall = engine::SceneObject::create("Wall");
        // The box is 1 m deep and centred at z = 5, so the face towards the car lies at z = 4.5,
        // which the distance check below measures from.
        wall.transform().setPosition({0, 1, 5});
        wall.addComponent<engine::BoxCollider>().setSize({10, 2, 1});
    });
    world.runFrames(2);
    made.body->setVelocity({0, 0, c.speed});
    const engine::ParticleSystem* sparks = made.car->contactSparks.tryGet();
    if (!c.particleEffects) {
        EXPECT_EQ(sparks, nullptr);
        return;
    }
    ASSERT_NE(sparks, nullptr);
    // The peak is kept, not the last count: sparks live half a second, so a burst early in these
    // 60 frames could be gone by the final one.
    int most = 0;
    // Starts far above the 0.3 limit, so the check cannot pass unless a particle was really
    // sampled.
    float nearest = 99;
    for (int i = 0; i < 60; ++i) {
        world.runFrames(1);
        most = std::max(most, sparks->aliveCount());
        for (const auto& p : sparks->particles())
            nearest = std::min(nearest, std::abs(p.position.z - 4.5f));
    }
    if (!c.sparks) {
        EXPECT_EQ(most, 0);
        return;
    }
    EXPECT_GT(most, 10);
    EXPECT_LT(nearest, 0.3f) << "sparks fly from the wall's face";
    world.runSeconds(1);
    EXPECT_EQ(sparks->aliveCount(), 0) << "sparks live for half a second";
}

INSTANTIATE_TEST_SUITE_P(CarSparks, CarSparks,
                         ::testing::Values(SparkCase{"Nudge", 2, false},
                                           SparkCase{"Crash", 12, true},
                                           SparkCase{"EffectsOff", 12, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
