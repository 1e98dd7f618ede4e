#pragma once
// The analytics events a run has written: the lines appended to <data-dir>/analytics.jsonl
// since the log was opened, each {"event": "<name>", ...}. Lines of earlier runs are not this
// run's; a line still being written (no newline yet) is left for the next read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

class AnalyticsLog {
public:
    static constexpr const char* fileName = "analytics.jsonl";

    // Remembers how long the file is now (absent counts as empty).
    explicit AnalyticsLog(std::filesystem::path dataDirectory);

    struct Events {
        std::vector<std::string> names;
        std::vector<std::optional<int>> levels;  // each event's "level", when it names one
        std::string problem;                     // set when a line is not an event
    };
    Events read() const;

private:
    std::filesystem::path file_;
    std::uintmax_t start_ = 0;  // bytes written before the run
};

}  // namespace app
