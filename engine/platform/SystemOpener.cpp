/*
 * Starts the opener program with posix_spawnp and keeps each child's process id until waitpid
 * reports it finished. Reaping also happens before each start and on destruction, so finished
 * children are collected there too. None of these steps blocks on a running child.
 */
#include "engine/platform/SystemOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

SystemOpener::SystemOpener(std::string program) : program_(std::move(program)) {}

SystemOpener::~SystemOpener() {
    reapFinished();
}

bool SystemOpener::open(const std::string& address) {
    reapFinished();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // argv takes pointers to writable characters, hence the copies, which outlive the spawn call.
    std::string program = program_;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int rc = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
    if (rc != 0) {
        Log::warning("address not opened: the system opener \"" + program_ +
                     "\" could not be started (" + std::strerror(rc) + ")");
        return false;
    }
    children_.push_back(child);
    return true;
}

void SystemOpener::reapFinished() {
    std::erase_if(children_, [](pid_t child) {
        // With WNOHANG a child still running gives 0 at once and stays in the list.
        const pid_t done = waitpid(child, nullptr, WNOHANG);
        return done == child || done < 0;  // < 0: not ours to wait for any more
    });
}

}  // namespace engine
