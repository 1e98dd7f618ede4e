#pragma once
// Runs the built game binary as a child process, for tests of what the command prints and
// returns.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test {

struct GameRun {
    int status;       // exit status, or -1 when the game did not exit normally
    std::string out;  // standard output and standard error together
};

// Runs SIDESLIP_BINARY with `arguments` through the shell, standard error merged.
inline GameRun runGame(const std::string& arguments) {
    const std::string command = std::string(SIDESLIP_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    const int raw = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

}  // namespace test
