// Skid marks with the ring full (1024 sections in four wheel strips): the mesh built whole, and
// the frame of a drift, which adds one section per wheel and writes only the quads that changed.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshFilter.h"
#include "game/vehicle/wheels/Vexa_Skidmarks.h"

namespace {

// Four wheels drifting round a 30 m circle, a section every 10 cm.
struct DriftingWheels {
    game::Vexa_Skidmarks& marks;
    int last[4] = {-1, -1, -1, -1};
    int step = 0;
    void addSections() {
        const float a = 0.1f * float(step++) / 30;
        for (int w = 0; w < 4; ++w) {
            const float r = 30 + 0.8f * float(w);
            last[w] =
                marks.AddSkidMark({r * std::cos(a), 0, r * std::sin(a)}, {0, 1, 0}, 0.7f, last[w]);
        }
    }
};

void SkidmarksMeshRebuildFullRing(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime runtime;
    game::Vexa_Skidmarks& marks = game::Vexa_Skidmarks::createManager();
    runtime.frame(1.0 / 60);
    DriftingWheels wheels{marks};
    for (int i = 0; i < 300; ++i) wheels.addSections();  // past one full ring
    for (auto _ : state) {
        marks.rebuildMesh();
        benchmark::DoNotOptimize(marks.meshFilter->mesh()->version());
    }
    state.counters["vertices"] = marks.meshFilter->mesh()->vertexCount();
    state.SetLabel("target <= 50 us per rebuild");
}
BENCHMARK(SkidmarksMeshRebuildFullRing)->Unit(benchmark::kMicrosecond);

void SkidmarksDriftFrameFullRing(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime runtime;
    game::Vexa_Skidmarks& marks = game::Vexa_Skidmarks::createManager();
    runtime.frame(1.0 / 60);
    DriftingWheels wheels{marks};
    for (int i = 0; i < 300; ++i) wheels.addSections();
    marks.onLateUpdate();
    for (auto _ : state) {
        wheels.addSections();
        marks.onLateUpdate();
        benchmark::DoNotOptimize(marks.meshFilter->mesh()->version());
    }
    state.SetLabel("four new sections a frame");
}
BENCHMARK(SkidmarksDriftFrameFullRing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
