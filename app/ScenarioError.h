#pragma once
// A scenario file that cannot be run as written: malformed JSON, an unknown step or field, a
// value of the wrong type, a widget no loaded scene has. Carries the file's line (0 when the
// fault is not on a line, e.g. the file cannot be read).
#include <stdexcept>
#include <string>

namespace app {

class ScenarioError : public std::runtime_error {
public:
    ScenarioError(int line, const std::string& reason) : std::runtime_error(reason), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

}  // namespace app
