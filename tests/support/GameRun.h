#pragma once
// Runs the built game binary (SIDESLIP_BINARY) through the shell, stderr merged into the
// captured output; `environment` is put before the command ("env -u DISPLAY", "A=b").
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test {

struct GameRun {
    int status;  // the exit status, or -1 when the game did not exit normally
    std::string out;
};

inline GameRun runGame(const std::string& arguments, const std::string& environment = {}) {
    const std::string command = (environment.empty() ? "" : environment + " ") +
                                std::string(SIDESLIP_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    const int raw = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

}  // namespace test
