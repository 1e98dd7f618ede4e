/*
 * Runs a particle system frame by frame and checks how many particles live, where they are and how
 * they look. Each test gets a started emitter in its own runtime, sets its rates and lifetimes,
 * and advances by frames of a sixtieth of a second. Counts follow from rate, distance, lifetime
 * and pool size, so the expected numbers can be worked out by hand. Time scale and presentation
 * belong to the runtime and affect the emitter from outside.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

// Builds the emitter and runs one frame so that it has started before a test sets its fields. The
// object lives in `rt`, so the reference must not be used after the runtime is gone.
ParticleSystem& emitter(engine::Runtime& rt) {
    ParticleSystem* system = nullptr;
    rt.assemble(
        [&] { system = &engine::SceneObject::create("Smoke").addComponent<ParticleSystem>(); });
    rt.runFrames(1);  // started
    return *system;
}

TEST(ParticleSystem, EmitsByRateWhileOnAndEveryParticleDiesAtTheEndOfItsLife) {
    engine::Runtime rt;
    ParticleSystem& smoke = emitter(rt);
    smoke.rateOverTime = 30;
    smoke.lifetime = 2;
    smoke.lifetimeSpread = 0;
    smoke.emitting = true;
    rt.runFrames(60);
    EXPECT_NEAR(smoke.aliveCount(), 30, 1) << "one second at 30 per second";

    smoke.emitting = false;
    rt.runFrames(60);
    EXPECT_GT(smoke.aliveCount(), 10) << "the younger half is still alive";
    // The last particle was born no later than the frame in which emission stopped. The 121 frames
    // since then are 2.017 s, just over its life of 2 s.
    rt.runFrames(61);
    EXPECT_EQ(smoke.aliveCount(), 0);
}

TEST(ParticleSystem, AMovingEmitterLeavesATrailByDistanceAlongTheWayItCame) {
    engine::Runtime rt;
    ParticleSystem& smoke = emitter(rt);
    smoke.rateOverDistance = 4;  // per metre
    smoke.lifetime = 10;
    smoke.emitting = true;
    // Distance needs an earlier position to measure from. This frame fixes it before the move.
    rt.runFrames(1);  // where it starts
    EXPECT_EQ(smoke.aliveCount(), 0) << "standing still emits nothing by distance";
    smoke.transform().setPosition({0, 0, 5});
    rt.runFrames(1);
    // Five metres at 4 per metre, all owed in the single frame of the jump. They must be spread
    // along the path instead of heaped at its end.
    ASSERT_EQ(smoke.aliveCount(), 20);
    float lowest = 99, highest = -99;
    for (const auto& p : smoke.particles()) {
        lowest = std::min(lowest, p.position.z);
        highest = std::max(highest, p.position.z);
    }
    EXPECT_LT(lowest, 0.5f) << "the trail starts where the emitter was";
    EXPECT_GT(highest, 4.5f) << "and reaches where it is";
}

TEST(ParticleSystem, ThePoolCapsTheCountAndTheRateScalesEmission) {
    struct Case {
        float rateScale;
        int maxParticles;
        int alive;
    };
    // Each case runs for one second, far less than the lifetime, so nothing dies and the count is
    // the smaller of 60 × scale and the pool size.
    for (const Case c : {Case{1, 100, 60}, Case{0.5f, 100, 30}, Case{0, 100, 0}, Case{1, 25, 25}}) {
        engine::Runtime rt;
        ParticleSystem& smoke = emitter(rt);
        smoke.rateOverTime = 60;
        smoke.lifetime = 5;
        smoke.maxParticles = c.maxParticles;
        smoke.rateScale = c.rateScale;
        smoke.emitting = true;
        rt.runFrames(60);
        EXPECT_NEAR(smoke.aliveCount(), c.alive, 1)
            << "scale " << c.rateScale << ", pool " << c.maxParticles;
    }
}

TEST(ParticleSystem, AParticleFadesInGrowsRisesAndFadesOut) {
    engine::Runtime rt;
    ParticleSystem& smoke = emitter(rt);
    smoke.lifetime = 1;
    smoke.lifetimeSpread = 0;
    smoke.startSize = 0.2f;
    smoke.endSize = 1.2f;
    smoke.startColor = {0.8f, 0.8f, 0.8f, 0.6f};
    smoke.endColor = {0.8f, 0.8f, 0.8f, 0};
    smoke.fadeIn = 0.2f;
    smoke.acceleration = {0, 1, 0};
    smoke.emit(1);
    rt.runFrames(1);
    // The reference is kept across the later frames. That relies on the particle staying in place:
    // it is the only one emitted, and it outlives the 54 frames run here.
    const auto& p = smoke.particles().front();
    const float earlyAlpha = p.color.a;
    EXPECT_LT(earlyAlpha, 0.2f) << "a new puff does not pop in";
    rt.runFrames(11);  // 0.2 s
    // The fade-in has just ended and a fifth of the life is over, so alpha is 0.6 × 0.8 = 0.48.
    EXPECT_NEAR(p.color.a, 0.48f, 0.02f);
    EXPECT_GT(p.position.y, 0.01f) << "it rises";
    rt.runFrames(42);  // 0.9 s
    EXPECT_LT(p.color.a, 0.1f);
    // After 0.9 of the life the size is 0.2 + 0.9 × (1.2 - 0.2) = 1.1.
    EXPECT_NEAR(p.size, 1.1f, 0.02f);
}

TEST(ParticleSystem, APausedGameHoldsItsSmoke) {
    engine::Runtime rt;
    ParticleSystem& smoke = emitter(rt);
    smoke.lifetime = 0.5f;
    smoke.emit(5);
    rt.setTimeScale(0);
    // Two seconds of frames, four times the lifetime, so particles ageing in unscaled time would
    // all be gone.
    rt.runFrames(120);
    EXPECT_EQ(smoke.aliveCount(), 5);
    rt.setTimeScale(1);
    rt.runFrames(31);
    EXPECT_EQ(smoke.aliveCount(), 0);
}

}  // namespace

// A run nobody watches (the headless autoplay) keeps no particles and owes none afterwards.
TEST(ParticleSystemUnseen, KeepsNothingWhileTheRunIsNotPresented) {
    engine::Runtime rt;
    auto& p = engine::SceneObject::create("Smoke").addComponent<engine::ParticleSystem>();
    p.emitting = true;
    p.rateOverTime = 60;
    p.lifetime = 5;
    rt.runFrames(30);
    ASSERT_GT(p.aliveCount(), 20);
    rt.setPresented(false);
    rt.runFrames(30);
    EXPECT_EQ(p.aliveCount(), 0);
    rt.setPresented(true);
    rt.runFrames(1);
    // At 60 per second the 30 unseen frames would owe about 30 particles. One shown frame may
    // bring only its own.
    EXPECT_LE(p.aliveCount(), 2) << "nothing owed from the unseen frames";
}
