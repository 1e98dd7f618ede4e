// Rigid-body world costs on the test track (a ground box and 96 static walls): one physics
// step with a few awake dynamic bodies, with and without Bullet's per-step refresh of every
// static bound, and one wheel-style ray cast.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "scenes/TestTrack.h"

namespace {

using engine::RigidBody;
using engine::SceneObject;
using engine::Vector3;

struct TrackWorld {
    engine::Runtime rt;
    engine::PhysicsWorld& world = rt.service<engine::PhysicsWorld>();
    std::vector<RigidBody*> bodies;

    // `resting` boxes sit on the ground, awake like cars; `floating` bodies hang in the air
    // touching nothing, like a car body carried by its wheel rays.
    TrackWorld(int resting, int floating) {
        engine::Log::setEcho(false);
        scenes::assembleTestTrack(engine::contentPath("tracks/test_track.json"));
        rt.assemble([&] {
            for (int i = 0; i < resting + floating; ++i) {
                const bool onGround = i < resting;
                SceneObject& o = SceneObject::create("Body");
                o.transform().setPosition(
                    {5.0f * static_cast<float>(i), onGround ? 0.75f : 2.0f, 0});
                auto& b = o.addComponent<RigidBody>();
                b.setMass(1200);
                b.setUseGravity(onGround);
                b.setSleepAllowed(false);
                o.addComponent<engine::BoxCollider>().setSize({1.8f, 1.5f, 4.2f});
                bodies.push_back(&b);
            }
        });
        for (int i = 0; i < 100; ++i) world.physicsStep(0.02);  // settle the resting ones
    }
};

void Step(benchmark::State& state) {
    TrackWorld track(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    track.world.setRefreshAllStaticBounds(state.range(2) != 0);
    for (auto _ : state) {
        for (RigidBody* b : track.bodies) b->addForce({0, 0, 1}, engine::ForceMode::Acceleration);
        track.world.physicsStep(0.02);
    }
    state.SetLabel(state.range(2) ? "all bounds refreshed each step" : "static bounds left alone");
}
BENCHMARK(Step)
    ->ArgNames({"resting", "floating", "refreshAll"})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({4, 0, 0})
    ->Args({4, 0, 1})
    ->Args({16, 0, 0})
    ->Args({16, 0, 1});

// A wheel's ray down to the ground: on the test track, and on a lone ground box.
void WheelRay(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime rt;
    engine::PhysicsWorld& world = rt.service<engine::PhysicsWorld>();
    if (state.range(0)) {
        scenes::assembleTestTrack(engine::contentPath("tracks/test_track.json"));
    } else {
        SceneObject& ground = SceneObject::create("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().setSize({400, 1, 400});
    }
    SceneObject& car = SceneObject::create("Car");
    car.transform().setPosition({0, 1, 30});
    auto& body = car.addComponent<RigidBody>();
    body.setUseGravity(false);
    car.addComponent<engine::BoxCollider>().setSize({1.8f, 1.0f, 4.2f});
    for (int i = 0; i < 10; ++i) world.physicsStep(0.02);
    engine::RaycastHit hit;
    for (auto _ : state) {
        // From a front wheel, through the car's own body, which the ray leaves out.
        benchmark::DoNotOptimize(engine::Physics::raycast({0.8f, 0.9f, 31.4f}, Vector3::down(), hit,
                                                          0.93f, engine::layers::defaultQuery,
                                                          engine::QueryTriggers::Ignore, &body));
    }
    if (!hit.collider) state.SkipWithError("the ray missed the ground");
}
BENCHMARK(WheelRay)->ArgName("walls")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
