#pragma once
// The shipped analytics service: one JSON line per event appended to analytics.jsonl in the
// data directory and flushed at once, so a killed run keeps every event it sent:
//
//   {"event":"level_complete","level":3,"time":84.2,"at":"2026-12-24T10:00:00Z"}
//
// `time` is unscaled seconds since the current scene was loaded (pauses included), `at` the
// wall-clock time in UTC. A file that cannot be opened or written is logged once as an error;
// the game goes on and later events are tried again quietly. Without a data directory the
// events go to the debug log only.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AnalyticsService.h"

namespace engine {

class Runtime;

class AnalyticsLog : public AnalyticsService {
public:
    static constexpr const char* fileName = "analytics.jsonl";

    AnalyticsLog(Runtime& runtime, std::optional<std::filesystem::path> dataDirectory);
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void levelStart(int level) override;
    void levelComplete(int level) override;
    void levelFail(int level) override;
    void levelQuit(int level) override;

    // The runtime is loading a scene: `time` counts from here.
    void sceneLoading();
    // Empty without a data directory.
    std::filesystem::path filePath() const;

private:
    void write(std::string_view event, int level);
    void failed(const std::string& why);

    Runtime* runtime_;
    std::optional<std::filesystem::path> directory_;
    std::FILE* file_ = nullptr;
    double sceneStart_ = 0;  // unscaled s
    bool reported_ = false;  // a failure has been logged
};

}  // namespace engine
