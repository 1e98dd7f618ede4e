/*
 * Holds deliveries until their time and runs them through the runtime.
 */
#include "engine/services/ServiceQueue.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Runtime.h"

namespace engine {

void ServiceQueue::post(double due, std::string what, Delivery delivery) {
    entries_.push_back({due, next_++, std::move(what), std::move(delivery)});
}

void ServiceQueue::drain(Runtime& runtime, double now) {
    const std::uint64_t limit = next_;
    auto ready = [&](const Entry& e) { return e.sequence < limit && e.due <= now; };
    // Most frames nothing is due; only then is the list reordered.
    if (std::none_of(entries_.begin(), entries_.end(), ready)) return;
    // Stable, so the entries that stay and those that leave both keep their posting order.
    const auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return !ready(e); });
    // Moved out before anything runs, since a delivery may post and so change entries_.
    std::vector<Entry> due(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
    entries_.erase(split, entries_.end());
    // Dues 2, 1, 2 run as second, first, third.
    std::stable_sort(due.begin(), due.end(),
                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
    for (Entry& e : due) runtime.dispatch(nullptr, e.what.c_str(), e.delivery);
}

}  // namespace engine
