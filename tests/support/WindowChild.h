#pragma once
// Runs window work in a forked child on the given display and hands back what it found, one
// "key value" per line of the text the work returns. The child leaves with _exit: the GL driver
// and the desktop bus keep allocations to the end of the process, which the leak checker would
// otherwise blame on the test binary. An exception in the work comes back as the finding
// "throw"; a child that crashes or cannot be started comes back as nothing.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/gl/Window.h"
#include "tests/support/TempDirectory.h"

namespace test {

using Findings = std::map<std::string, std::string>;

// A hidden window without vsync, for drawing and reading back frames; nullptr and `error` when
// there is no GL 3.3 window to be had.
inline std::unique_ptr<engine::Window> openHiddenWindow(std::string& error) {
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    return engine::Window::open(options, error);
}

inline std::optional<Findings> runInWindowChild(const std::string& display,
                                                const std::function<std::string()>& work) {
    TempDirectory dir;
    const std::filesystem::path file = dir.path() / "findings.txt";
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        std::string result;
        try {
            result = work();
        } catch (const std::exception& e) {
            result = std::string("throw ") + e.what() + "\n";
        }
        std::ofstream(file) << result;
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::ifstream in(file);
    Findings found;
    for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        found[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return found;
}

}  // namespace test
