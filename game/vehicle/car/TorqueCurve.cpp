/*
 * Keeps a list of keys sorted by time and interpolates between them with cubic segments. Adding or
 * moving a key re-sorts the list and recomputes the slopes of the smooth keys, because a key's
 * slope depends on its neighbours. Evaluation relies on that order to find the segment by binary
 * search.
 */
#include "game/vehicle/car/TorqueCurve.h"

#include <algorithm>

namespace game {

TorqueCurve::TorqueCurve(float time, float value) {
    // Not smooth, so keys added later leave its flat slopes alone.
    keys_.push_back({time, value, 0, 0, false});
}

std::size_t TorqueCurve::addKey(float time, float value) {
    auto same =
        std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return k.time == time; });
    if (same != keys_.end()) keys_.erase(same);
    keys_.push_back({time, value, 0, 0, true});
    sortAndSmooth();
    // Sorting may have moved the key, so its index is looked up again by time.
    return static_cast<std::size_t>(
        std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return k.time == time; }) -
        keys_.begin());
}

std::size_t TorqueCurve::moveKey(std::size_t index, float time, float value) {
    // An index past the end throws here, before anything has changed.
    keys_.at(index) = {time, value, 0, 0, false};
    sortAndSmooth();
    return static_cast<std::size_t>(
        std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return k.time == time; }) -
        keys_.begin());
}

void TorqueCurve::sortAndSmooth() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    const std::size_t n = keys_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Key& k = keys_[i];
        if (!k.smooth) continue;
        float slope = 0;
        if (i > 0 && i + 1 < n) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i + 1];
            const float before = (k.value - a.value) / (k.time - a.time);
            // Keys (0, 0), (10, 1), (30, 2) give 0.1 before and 0.05 after, so the middle slope is
            // 2 / 30, about 0.067.
            const float after = (b.value - k.value) / (b.time - k.time);
            // Flat at a peak or a dip, so the curve never overshoots its keys there.
            slope = before * after > 0 ? (b.value - a.value) / (b.time - a.time) : 0.0f;
        } else if (i > 0) {
            const Key& a = keys_[i - 1];
            slope = (k.value - a.value) / (k.time - a.time);
        } else if (i + 1 < n) {
            const Key& b = keys_[i + 1];
            slope = (b.value - k.value) / (b.time - k.time);
        }
        // End keys take the slope of their one segment; a lone smooth key stays flat.
        k.inSlope = k.outSlope = slope;
    }
}

float TorqueCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The time now lies strictly between the first and last keys, so the search finds a key with
    // one before it, and the span is above zero.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = (time - a.time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Cubic Hermite segment.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * a.outSlope +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * span * b.inSlope;
}

}  // namespace game
