#pragma once
// Runs window and drawing work in a forked child on the test display and hands back what it
// found, one "key value" per line of the text it returns. The child leaves with _exit: the GL
// driver and the desktop bus keep allocations to the end of the process, which the leak
// checker would otherwise blame on the test binary. A child that throws reports "throw" with
// the message; one that cannot open a window should report "skip" with the reason.
//
// The child opens its window with openTestWindow: hidden, without vsync, so frames run as
// fast as the renderer draws them.
#include <gtest/gtest.h>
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

namespace test {

// The window, or nullptr with the reason in `error`.
inline std::unique_ptr<engine::Window> openTestWindow(std::string& error) {
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    return engine::Window::open(options, error);
}

inline std::map<std::string, std::string> runInWindowChild(
    const std::string& displayName, const std::filesystem::path& findingsFile,
    const std::function<std::string()>& body) {
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return {};
    }
    if (child == 0) {
        setenv("DISPLAY", displayName.c_str(), 1);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("throw ") + e.what() + "\n";
        }
        std::ofstream(findingsFile) << result;
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        ADD_FAILURE() << "the window child crashed";
        return {};
    }
    std::ifstream in(findingsFile);
    std::map<std::string, std::string> found;
    for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        found[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return found;
}

}  // namespace test
