#pragma once
// The quality a first start begins at. The window draws the quality probe scene at the lowest
// level for about two seconds with vsync off and takes the median frame time; a machine that
// draws Low well under 1/60 s starts higher:
//
//   median at Low <= 3 ms   High    (the sun's shadow from a 2048² map, the edge filter)
//   median at Low <= 7 ms   Medium  (the sun's shadow from a 1024² map, full resolution)
//   otherwise               Low     (three quarters of the resolution, the blob, a plain sky)
//
// Medium and High draw 1/0.75² ≈ 1.8 times Low's pixels, with the shadow pass and its lookup
// on every lit pixel; High adds the edge filter, a full-screen pass. Multisampling is left off
// at every level: on a software renderer it cost more than the shadows (a level at High: 57 fps
// without it, 24 fps with 2×; with the edge filter instead about 31). The thresholds
// were set from the earlier levels (4.3 ms at Low, 7.4 at Medium, 17 at High on a software
// renderer, the menu, Release): a level is chosen when Low's time times its factor stays under
// 12.5 ms, three quarters of a 60 Hz frame, so the game keeps its frame rate with room for a
// busier scene.
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

inline constexpr double qualityProbeSeconds = 2.0;  // s of wall time drawn at Low
inline constexpr int qualityProbeWarmUpFrames = 5;  // shader and mesh uploads, not counted

// The engine quality level (0 Low, 1 Medium, 2 High) a first start can afford.
int affordableQualityLevel(double medianLowFrameSeconds);

// The median of frame times (the upper middle one of an even count); 0 for none.
double medianSeconds(std::vector<double> seconds);

struct QualityProbe {
    double medianSeconds = 0;  // s, median frame at Low
    std::size_t frames = 0;    // frames counted
    int level = 0;             // the engine quality level the machine affords
};
// Loads the quality probe scene at Low and draws it for qualityProbeSeconds of wall time:
// `frame` runs one frame and returns its wall time in seconds. The caller turns vsync off.
QualityProbe probeFirstRunQuality(engine::Runtime& runtime, const std::function<double()>& frame);

}  // namespace app
