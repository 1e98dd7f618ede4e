// Skid marks with the ring full (1024 sections in four wheel strips): the mesh built whole, and
// the frame of a drift, which adds one section per wheel and writes only the quads that changed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshFilter.h"
#include "game/vehicle/wheels/Vexa_Skidmarks.h"

namespace {

// A manager whose ring has been filled by four wheels drifting round a 30 m circle, a section
// every 10 cm, past one full ring; each call of addSections is one more physics step of them.
struct FullRing {
    engine::Runtime runtime;
    game::Vexa_Skidmarks& marks = game::Vexa_Skidmarks::createManager();
    int last[4] = {-1, -1, -1, -1};
    int step = 0;

    FullRing() {
        engine::Log::setEcho(false);
        runtime.frame(1.0 / 60);
        for (int i = 0; i < 300; ++i) addSections();
        marks.onLateUpdate();
    }
    void addSections() {
        const float a = 0.1f * float(step++) / 30;
        for (int w = 0; w < 4; ++w) {
            const float r = 30 + 0.8f * float(w);
            last[w] =
                marks.AddSkidMark({r * std::cos(a), 0, r * std::sin(a)}, {0, 1, 0}, 0.7f, last[w]);
        }
    }
    std::uint64_t meshVersion() const { return marks.meshFilter->mesh()->version(); }
};

void SkidmarksMeshRebuildFullRing(benchmark::State& state) {
    FullRing ring;
    for (auto _ : state) {
        ring.marks.rebuildMesh();
        benchmark::DoNotOptimize(ring.meshVersion());
    }
    state.counters["vertices"] = ring.marks.meshFilter->mesh()->vertexCount();
    state.SetLabel("target <= 50 us per rebuild");
}
BENCHMARK(SkidmarksMeshRebuildFullRing)->Unit(benchmark::kMicrosecond);

void SkidmarksDriftFrameFullRing(benchmark::State& state) {
    FullRing ring;
    for (auto _ : state) {
        ring.addSections();
        ring.marks.onLateUpdate();
        benchmark::DoNotOptimize(ring.meshVersion());
    }
    state.SetLabel("four new sections a frame");
}
BENCHMARK(SkidmarksDriftFrameFullRing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
