#include "app/CommandLine.h"

#include <cstdio>

namespace app {

int run(int, char**) {
    std::puts("sideslip");
    return 0;
}

}  // namespace app
