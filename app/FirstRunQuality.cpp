#include "app/FirstRunQuality.h"

#include <algorithm>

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
    std::nth_element(seconds.begin(), middle, seconds.end());
    return *middle;
}

}  // namespace app
