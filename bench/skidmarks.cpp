// Skid-mark mesh rebuild with the ring full: 1024 sections in four wheel strips.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/vehicle/wheels/Vexa_Skidmarks.h"

namespace {

void SkidmarksMeshRebuildFullRing(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime runtime;
    game::Vexa_Skidmarks& marks = game::Vexa_Skidmarks::createManager();
    runtime.frame(1.0 / 60);
    // Four wheels drifting round a 30 m circle, a section every 10 cm, past one full ring.
    int last[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 300; ++i) {
        const float a = 0.1f * float(i) / 30;
        for (int w = 0; w < 4; ++w) {
            const float r = 30 + 0.8f * float(w);
            last[w] =
                marks.AddSkidMark({r * std::cos(a), 0, r * std::sin(a)}, {0, 1, 0}, 0.7f, last[w]);
        }
    }
    for (auto _ : state) {
        marks.rebuildMesh();
        benchmark::DoNotOptimize(marks.meshFilter->mesh()->version());
    }
    state.counters["vertices"] = marks.meshFilter->mesh()->vertexCount();
    state.SetLabel("target <= 50 us per rebuild");
}
BENCHMARK(SkidmarksMeshRebuildFullRing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
