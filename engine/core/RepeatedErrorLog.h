#pragma once
// Error lines that the frame loop may write over and over (a component failing every frame):
// the first occurrence goes to the log at once; the same line again within a second is only
// counted, and when the second is up one line says how often it came:
//
//   error: PlayerCar/Vexa_CarControllerV3.onUpdate: missing reference: … (repeated 59 times)
//
// then counting starts again. A line that did not come back within its second is forgotten, so
// its next occurrence is written at once. Time is the caller's unscaled clock in seconds.
#include <cstddef>
#include <map>
#include <string>

namespace engine {

class RepeatedErrorLog {
public:
    static constexpr double window = 1.0;  // s of unscaled time a line's repeats are counted

    void error(const std::string& line, double now);
    // Writes the counts of the lines whose second is up.
    void flush(double now);
    // Writes every count still held (the loop ends).
    void flushAll();
    bool holdsLines() const { return !lines_.empty(); }

private:
    struct Seen {
        double since;         // start of the current second
        std::size_t repeats;  // occurrences not written since then
    };
    static void writeRepeats(const std::string& line, std::size_t repeats);

    std::map<std::string, Seen> lines_;  // sorted, so the summaries come out in a fixed order
};

}  // namespace engine
