#pragma once
// Runs a window test's drawing in a forked child that uses the given X display and leaves with
// _exit: the GL driver and the desktop bus keep allocations to the end of the process, which the
// leak checker would otherwise blame on the test binary. The child reports its findings as text,
// one "key value" line each; a throw is reported as "throw <what>".
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace test {

// The child's findings by key (a key given twice keeps the last value); nothing when the child
// crashed. `scratch` is a directory for the findings file.
inline std::optional<std::map<std::string, std::string>> runInWindowChild(
    const std::string& display, const std::filesystem::path& scratch,
    const std::function<std::string()>& draw) {
    const std::filesystem::path findings = scratch / "findings.txt";
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        std::string result;
        try {
            result = draw();
        } catch (const std::exception& e) {
            result = std::string("throw ") + e.what() + "\n";
        }
        std::ofstream(findings) << result;
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::ifstream in(findings);
    std::map<std::string, std::string> found;
    for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        found[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return found;
}

}  // namespace test
