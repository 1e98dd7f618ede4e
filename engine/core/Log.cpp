/*
 * Every line passes through write(), which stores it in a bounded ring, counts it by level and,
 * unless muted, echoes it to standard error. The ring, the totals and the echo switches sit in one
 * process-wide state, so a switch set anywhere holds for all callers.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace engine {
namespace {

struct LogState {
    std::deque<LogLine> ring;
    bool echo = true;
    bool echoDebug = true;
    std::uint64_t written[3] = {0, 0, 0};  // by level
};

LogState& state() {
    // Built on first use, so logging from another file's static initialiser works.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::debug(std::string_view text) {
    write(LogLevel::Debug, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // Evicting before the push keeps the ring at ringCapacity or below.
    if (s.ring.size() == ringCapacity) s.ring.pop_front();
    s.ring.push_back({level, std::string(text)});
    ++s.written[static_cast<int>(level)];
    if (s.echo && (level != LogLevel::Debug || s.echoDebug)) {
        // A string_view need not end in a zero byte, so the length is passed along.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::recent() {
    const LogState& s = state();
    return {s.ring.begin(), s.ring.end()};
}

std::size_t Log::count(LogLevel level, std::string_view needle) {
    std::size_t n = 0;
    for (const LogLine& line : state().ring) {
        // An empty needle is found in any text, so the default counts the whole level.
        if (line.level == level && line.text.find(needle) != std::string::npos) ++n;
    }
    return n;
}

std::uint64_t Log::written(LogLevel level) {
    return state().written[static_cast<int>(level)];
}

void Log::clear() {
    state().ring.clear();
}
void Log::setEcho(bool on) {
    state().echo = on;
}
void Log::setEchoDebug(bool on) {
    state().echoDebug = on;
}

}  // namespace engine
