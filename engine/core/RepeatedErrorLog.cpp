/*
 * Holds one entry per distinct line: error() opens it or counts a repeat, flush() closes windows
 * that are up, and flushAll() empties the map.
 */
#include "engine/core/RepeatedErrorLog.h"

#include "engine/core/Log.h"

namespace engine {

void RepeatedErrorLog::error(const std::string& line, double now) {
    // try_emplace leaves an existing entry alone, so repeats do not push the window's start
    // forward.
    auto [it, first] = lines_.try_emplace(line, Seen{now, 0});
    if (first) {
        Log::error(line);
    } else {
        ++it->second.repeats;
    }
}

void RepeatedErrorLog::flush(double now) {
    // A frame clock summed from deltas may fall a hair short of a whole second.
    constexpr double slack = 1e-9;
    for (auto it = lines_.begin(); it != lines_.end();) {
        Seen& seen = it->second;
        if (now - seen.since < window - slack) {
            ++it;
        } else if (seen.repeats == 0) {
            it = lines_.erase(it);
        } else {
            writeRepeats(it->first, seen.repeats);
            // The entry stays with a fresh window, so a line that keeps failing produces one
            // summary per window and not a new first line.
            seen = {now, 0};
            ++it;
        }
    }
}

void RepeatedErrorLog::flushAll() {
    for (const auto& [line, seen] : lines_) {
        if (seen.repeats > 0) writeRepeats(line, seen.repeats);
    }
    lines_.clear();
}

void RepeatedErrorLog::writeRepeats(const std::string& line, std::size_t repeats) {
    Log::error(line + " (repeated " + std::to_string(repeats) +
               (repeats == 1 ? " time)" : " times)"));
}

}  // namespace engine
