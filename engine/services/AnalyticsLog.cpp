/*
 * Writes level events as JSON lines to a file, or to the debug log when there is no data
 * directory. The four event methods all go through write(), which opens the file on the first
 * event and keeps it open until a write fails or the object is destroyed. sceneLoading() moves the
 * start from which each event's time is counted.
 */
#include "engine/services/AnalyticsLog.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Seconds to the millisecond, in the shortest form that reads back the same ("12.5").
std::string seconds(double value) {
    // 12.3456 is rounded to 12.346, and to_chars then gives the shortest text for it, whatever the
    // locale.
    char buffer[32];
    const double rounded = std::round(value * 1000.0) / 1000.0;
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}

}  // namespace

AnalyticsLog::AnalyticsLog(Runtime& runtime, std::optional<std::filesystem::path> dataDirectory)
    : runtime_(&runtime),
      directory_(std::move(dataDirectory)),
      sceneStart_(runtime.unscaledTime()) {}

AnalyticsLog::~AnalyticsLog() {
    if (file_) std::fclose(file_);
}

void AnalyticsLog::levelStart(int level) {
    write("level_start", level);
}
void AnalyticsLog::levelComplete(int level) {
    write("level_complete", level);
}
void AnalyticsLog::levelFail(int level) {
    write("level_fail", level);
}
void AnalyticsLog::levelQuit(int level) {
    write("level_quit", level);
}

void AnalyticsLog::sceneLoading() {
    // Must be called at each scene load, or times go on counting from the scene before.
    sceneStart_ = runtime_->unscaledTime();
}

std::filesystem::path AnalyticsLog::filePath() const {
    return directory_ ? *directory_ / fileName : std::filesystem::path();
}

void AnalyticsLog::write(std::string_view event, int level) {
    // The event name goes in unescaped, so it must hold no quotes or backslashes; the callers
    // above pass plain literals.
    const std::string line = "{\"event\":\"" + std::string(event) +
                             "\",\"level\":" + std::to_string(level) +
                             ",\"time\":" + seconds(runtime_->unscaledTime() - sceneStart_) +
                             ",\"at\":\"" + utcNow() + "\"}\n";
    if (!directory_) {
        // The log line drops the trailing newline that the file needs.
        Log::debug("analytics: " + line.substr(0, line.size() - 1));
        return;
    }
    if (!file_) {
        // Close on exec: the system opener's children must not inherit the file.
        file_ = std::fopen(filePath().c_str(), "ae");
        // The file stays null after a failed open, so the next event tries again.
        if (!file_)
            return failed("cannot open " + filePath().string() + ": " + std::strerror(errno));
    }
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        // Saved first because fclose may change errno before the message is built.
        const int error = errno;
        std::fclose(file_);
        // Cleared so that the next event reopens the file and the destructor does not close it
        // twice.
        file_ = nullptr;
        failed("cannot write " + filePath().string() + ": " + std::strerror(error));
    }
}

void AnalyticsLog::failed(const std::string& why) {
    // Never reset, so one failure is logged for the life of the object, even if writing recovers
    // and fails again.
    if (reported_) return;
    reported_ = true;
    Log::error("analytics: " + why + "; events are not recorded");
}

}  // namespace engine
