// Frame-loop overhead of the engine core: empty behaviours and waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

struct Empty : engine::Behaviour {
    void onPhysicsStep() override {}
    void onUpdate() override {}
    void onLateUpdate() override {}
};

struct Waiter : engine::Behaviour {
    engine::Routine waitForever() {
        for (;;) co_await engine::NextFrame{};
    }
};

// 500 objects with 3 behaviours each, empty callbacks, 60 fps with a 0.02 s step.
void FrameLoop500Objects(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime rt;
    rt.assemble([] {
        for (int i = 0; i < 500; ++i) {
            engine::SceneObject& o = engine::SceneObject::create("object");
            for (int b = 0; b < 3; ++b) o.addComponent<Empty>();
        }
    });
    rt.frame(1.0 / 60);
    for (auto _ : state) rt.frame(1.0 / 60);
    state.SetLabel("target <= 25 us per frame");
}
BENCHMARK(FrameLoop500Objects)->Unit(benchmark::kMicrosecond);

// 1000 routines that each wait a frame.
void RoutineResume1000(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime rt;
    Waiter* waiter = nullptr;
    rt.assemble([&] { waiter = &engine::SceneObject::create("waiter").addComponent<Waiter>(); });
    for (int i = 0; i < 1000; ++i) waiter->startRoutine("wait", waiter->waitForever());
    rt.frame(1.0 / 60);
    for (auto _ : state) rt.frame(1.0 / 60);
    state.SetLabel("target <= 50 us per frame");
}
BENCHMARK(RoutineResume1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
