#pragma once
// A scenario step that cannot go on, with the exit status it gives the run: 1 when the game did
// not do what the step needs (a widget is inactive, two active widgets share its name), 2 when
// the step itself is wrong (it names a widget no loaded scene has).
#include <stdexcept>
#include <string>

namespace app {

class StepFailure : public std::runtime_error {
public:
    StepFailure(int exitStatus, const std::string& reason)
        : std::runtime_error(reason), exitStatus_(exitStatus) {}
    int exitStatus() const { return exitStatus_; }

private:
    int exitStatus_;
};

}  // namespace app
