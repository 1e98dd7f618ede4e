/*
 * Reads back the analytics lines one run appended to a shared file. Construction notes the file's
 * length, and each read opens the file anew, skips that many bytes and parses the complete lines
 * after them. Nothing is kept between reads, so a later call returns the earlier events again
 * along with the new ones.
 */
#include "app/AnalyticsLog.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "app/ScenarioError.h"
#include "app/ScenarioJson.h"

namespace app {

AnalyticsLog::AnalyticsLog(std::filesystem::path dataDirectory)
    : file_(std::move(dataDirectory) / fileName) {
    std::error_code error;
    // With the error_code overload a missing file does not throw; a size that cannot be had counts
    // as 0.
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    start_ = error ? 0 : size;
}

AnalyticsLog::Events AnalyticsLog::read() const {
    Events events;
    // Binary mode keeps offsets in bytes, to match the length file_size gave.
    std::ifstream in(file_, std::ios::binary);
    if (!in) return events;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that got shorter was started again during the run: all of it is this run's.
    std::size_t at = text.size() >= start_ ? static_cast<std::size_t>(start_) : 0;
    for (int line = 1;; ++line) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        const std::string_view entry(text.data() + at, end - at);
        at = end + 1;
        try {
            const ScenarioJson event = ScenarioJson::parse(entry);
            const ScenarioJson* name = event.find("event");
            if (!name || !name->isString()) throw ScenarioError(1, "it has no \"event\" name");
            events.names.push_back(name->string);
            const ScenarioJson* level = event.find("level");
            // One entry per name, so names[i] and levels[i] describe the same event.
            events.levels.push_back(level && level->isWholeNumber()
                                        ? std::optional<int>(static_cast<int>(level->number))
                                        : std::nullopt);
        } catch (const ScenarioError& e) {
            events.problem = "line " + std::to_string(line) + " of this run's " + fileName +
                             " is not an event: " + e.what();
            break;
        }
    }
    return events;
}

}  // namespace app
