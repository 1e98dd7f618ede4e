#pragma once
// Hands an address to the system's opener (xdg-open, found on PATH) as a child process:
// started directly, never through a shell, with the address as its one and only argument, so
// nothing in the address can become a command or an option. The caller does not wait for the
// child; finished children are reaped by reapFinished(), which the app calls every frame.
#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class SystemOpener {
public:
    explicit SystemOpener(std::string program = "xdg-open");
    // Reaps the children that have finished; one still running is left to the system.
    ~SystemOpener();
    SystemOpener(const SystemOpener&) = delete;
    SystemOpener& operator=(const SystemOpener&) = delete;

    // False, with a warning, when the opener cannot be started.
    bool open(const std::string& address);
    void reapFinished();
    // Children started and not yet reaped.
    std::size_t running() const { return children_.size(); }

private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace engine
