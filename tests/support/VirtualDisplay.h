#pragma once
// An X display for window and drawing tests: $DISPLAY when it is set, otherwise a private Xvfb
// this test process starts and that ends with it. ctest runs every test case as its own process,
// often several at once, so each picks its own display number and checks that the Xvfb
// answering on it is its own.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace test {

class VirtualDisplay {
public:
    // The display this process uses, started on first use; empty when none could be had.
    static const std::string& name() { return instance().name_; }
    // Why there is no display (empty when there is one).
    static const std::string& problem() { return instance().problem_; }

private:
    static VirtualDisplay& instance() {
        static VirtualDisplay display;
        return display;
    }

    VirtualDisplay() {
        if (const char* set = std::getenv("DISPLAY"); set && *set) {
            name_ = set;
            return;
        }
        const char* xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) {
            problem_ = "DISPLAY is unset and Xvfb is not installed (apt install xvfb)";
            return;
        }
        for (int attempt = 0; attempt < 20 && name_.empty(); ++attempt) {
            const int number = 100 + static_cast<int>((getpid() * 7 + attempt * 131) % 800);
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(socket) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            // Appended rather than ":" + …: GCC 12 at -O3 (the benchmarks) warns falsely on that.
            const std::string display = std::string(":").append(std::to_string(number));
            const pid_t child = fork();
            if (child == 0) {
                prctl(PR_SET_PDEATHSIG, SIGTERM);  // ends with the test however the test ends
                const int quiet = open("/dev/null", O_WRONLY);
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
                execl(xvfb, "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                      "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            if (child < 0) break;
            bool exited = false;
            for (int wait = 0; wait < 100 && !exited && !std::filesystem::exists(socket); ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                exited = waitpid(child, nullptr, WNOHANG) == child;
            }
            // An Xvfb that lost the display to another process exits; the socket is then not ours.
            if (!exited && waitpid(child, nullptr, WNOHANG) == 0 &&
                std::filesystem::exists(socket)) {
                pid_ = child;
                name_ = display;
                setenv("DISPLAY", display.c_str(), 1);
            } else if (!exited) {
                kill(child, SIGTERM);
                waitpid(child, nullptr, 0);
            }
        }
        if (name_.empty()) problem_ = "DISPLAY is unset and no private Xvfb could be started";
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid_ = -1;
    std::string name_;
    std::string problem_;
};

}  // namespace test
