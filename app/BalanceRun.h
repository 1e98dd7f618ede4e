#pragma once
#include <vector>

#include "app/CommandLine.h"

namespace app {

// `sideslip --headless --balance`: drives every chosen car on every chosen level (all of them
// unless --balance-cars and --balance-levels narrow it) on a scratch store of its own, so the
// player's progress is never touched, then prints the economy table and, with --report,
// writes it as JSON. Returns the exit status: 0 when every run ended and nothing logged an
// error, 1 otherwise or when content or a file could not be read or written.
int runBalance(const Options& options);

// The slice a balance run measures when the command line names none.
std::vector<int> allBalanceCars();
std::vector<int> allBalanceLevels();

}  // namespace app
