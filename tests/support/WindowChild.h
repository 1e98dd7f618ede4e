#pragma once
// Runs a window test's body in a forked child on the test's X display (a private Xvfb when none
// is set) and hands back its findings, one "key value" line each. The child leaves with _exit:
// the GL driver and the desktop bus keep allocations to the end of the process, which the leak
// checker would otherwise blame on the test binary.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/gl/Window.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/VirtualDisplay.h"

namespace test {

struct WindowChildResult {
    std::string skip;   // why the test cannot run here (no display, no GL 3.3 window)
    std::string crash;  // set when the child died or threw
    std::map<std::string, std::string> found;
};

// A hidden window that does not wait for the display; nothing (and `error` says why) when the
// display has no GL 3.3 window to give.
inline std::unique_ptr<engine::Window> openTestWindow(std::string& error) {
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    return engine::Window::open(options, error);
}

// `body` returns its findings; a line "skip <why>" skips the test.
inline WindowChildResult runInWindowChild(const std::function<std::string()>& body) {
    WindowChildResult result;
    const std::string& display = VirtualDisplay::name();
    if (display.empty()) {
        result.skip = VirtualDisplay::problem();
        return result;
    }
    TempDirectory dir;
    const auto findings = dir.path() / "findings.txt";
    const pid_t child = fork();
    if (child < 0) {
        result.crash = "fork failed";
        return result;
    }
    if (child == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        std::string out;
        try {
            out = body();
        } catch (const std::exception& e) {
            out = std::string("throw ") + e.what() + "\n";
        }
        std::ofstream(findings) << out;
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.crash = "the window child crashed";
        return result;
    }
    std::ifstream in(findings);
    for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        result.found[line.substr(0, space)] =
            space == std::string::npos ? "" : line.substr(space + 1);
    }
    if (result.found.count("skip"))
        result.skip = "display " + display + ": " + result.found["skip"];
    if (result.found.count("throw")) result.crash = result.found["throw"];
    return result;
}

}  // namespace test
