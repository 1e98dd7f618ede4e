#pragma once
// Debug, warning and error lines: written to standard error and kept in a ring that tests read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void debug(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // The most recent lines, oldest first (at most ringCapacity).
    static std::vector<LogLine> recent();
    // Lines of a level whose text contains `needle`, among the recent ones.
    static std::size_t count(LogLevel level, std::string_view needle = {});
    static void clear();
    // Lines of a level written since the process started; clear() leaves it alone, so a run
    // can tell whether anything went wrong between two points even after the ring wrapped.
    static std::uint64_t written(LogLevel level);

    // Standard error output can be muted (tests and benchmarks); the ring always records.
    static void setEcho(bool on);
    static void setEchoDebug(bool on);

    static constexpr std::size_t ringCapacity = 1024;
};

}  // namespace engine
