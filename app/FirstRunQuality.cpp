/*
 * Times a probe scene at the lowest quality level and turns the median frame into a starting
 * level, capped at the highest level the engine has.
 */
#include "app/FirstRunQuality.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "scenes/BuildScenes.h"

namespace app {

int affordableQualityLevel(double medianLowFrameSeconds) {
    if (medianLowFrameSeconds <= 0) return 0;  // nothing measured
    if (medianLowFrameSeconds <= 0.003) return 2;
    if (medianLowFrameSeconds <= 0.007) return 1;
    return 0;
}

double medianSeconds(std::vector<double> seconds) {
    if (seconds.empty()) return 0;
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    // Only the middle element has to end up in its sorted place, so a partial sort is enough; it
    // reorders the function's own copy. Four samples take index 2, the third smallest.
    std::nth_element(seconds.begin(), middle, seconds.end());
    return *middle;
}

QualityProbe probeFirstRunQuality(engine::Runtime& runtime, const std::function<double()>& frame) {
    using Clock = std::chrono::steady_clock;
    runtime.loadSceneNow(scenes::qualityProbeSceneIndex);
    engine::QualitySettings::setLevel(0);
    std::vector<double> frames;
    const auto begun = Clock::now();
    // The count includes the warm-up frames. If every frame takes half a second, the time is up
    // before any is counted, and the empty list gives median 0 and so level 0.
    for (int n = 0;
         std::chrono::duration<double>(Clock::now() - begun).count() < qualityProbeSeconds &&
         !runtime.quitRequested();
         ++n) {
        const double took = frame();
        if (n >= qualityProbeWarmUpFrames) frames.push_back(took);
    }
    QualityProbe probe;
    probe.frames = frames.size();
    probe.medianSeconds = medianSeconds(std::move(frames));
    probe.level = std::min(affordableQualityLevel(probe.medianSeconds),
                           engine::QualitySettings::levelCount() - 1);
    return probe;
}

}  // namespace app
