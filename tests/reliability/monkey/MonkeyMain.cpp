// sideslip_monkey: runs monkeys on the whole game, one seed after another.
//
//   sideslip_monkey [--seeds N] [--first-seed S] [--seed S] [--events N] [--log]
//
// Defaults: 10 seeds from 1, 100000 events each. --seed S runs that seed alone. Each seed plays
// on a fresh store in a temporary directory. Prints one line per seed (events, frames, game
// starts, quits, unlocks, ads shown, wall time); a failing seed prints what went wrong, its last
// events and the command that plays it again up to the failure. Exit status 1 when a seed failed,
// 2 for a bad command line.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/ScratchDirectory.h"
#include "engine/core/Log.h"
#include "tests/reliability/monkey/Monkey.h"

namespace {

struct Options {
    std::uint64_t firstSeed = 1;
    int seeds = 10;
    long events = 100000;
    bool log = false;
};

bool number(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && out >= 0;
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "sideslip_monkey: %s\nusage: sideslip_monkey [--seeds N] [--first-seed S] "
                 "[--seed S] [--events N] [--log]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--log") {
            options.log = true;
            continue;
        }
        if (i + 1 >= argc) return usage(("a value is missing after " + arg).c_str());
        long long value = 0;
        if (!number(argv[++i], value))
            return usage(("not a whole number after " + arg + ": " + argv[i]).c_str());
        if (arg == "--seeds" && value > 0) {
            options.seeds = static_cast<int>(value);
        } else if (arg == "--first-seed") {
            options.firstSeed = static_cast<std::uint64_t>(value);
        } else if (arg == "--seed") {
            options.firstSeed = static_cast<std::uint64_t>(value);
            options.seeds = 1;
        } else if (arg == "--events" && value > 0) {
            options.events = static_cast<long>(value);
        } else {
            return usage(("unknown option or value: " + arg + " " + argv[i]).c_str());
        }
    }
    engine::Log::setEcho(options.log);

    int failed = 0;
    const auto allStart = std::chrono::steady_clock::now();
    long total = 0;
    for (int n = 0; n < options.seeds; ++n) {
        const std::uint64_t seed = options.firstSeed + static_cast<std::uint64_t>(n);
        // Printed first, so a crash leaves the seed that caused it on the screen.
        std::fprintf(stderr, "seed %llu: %s --seed %llu --events %ld\n",
                     static_cast<unsigned long long>(seed), argv[0],
                     static_cast<unsigned long long>(seed), options.events);
        const auto start = std::chrono::steady_clock::now();
        monkey::MonkeyResult result;
        {
            const app::ScratchDirectory directory;
            monkey::Monkey m(seed, options.events, directory.path());
            result = m.run();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += result.events;
        std::printf(
            "seed %llu: %s, %ld events, %llu frames, %d starts, %d quits, %zu unlocks, "
            "%d ads, %.1f s\n",
            static_cast<unsigned long long>(seed), result.failure ? "FAILED" : "ok", result.events,
            static_cast<unsigned long long>(result.frames), result.launches, result.quits,
            result.unlocks, result.adsShown, seconds);
        if (result.failure) {
            ++failed;
            std::printf("  %s\n  reproduce: %s --seed %llu --events %ld\n", result.failure->c_str(),
                        argv[0], static_cast<unsigned long long>(seed), result.events);
        }
        std::fflush(stdout);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - allStart).count();
    std::printf("%d of %d seeds failed, %ld events, %.1f s\n", failed, options.seeds, total,
                seconds);
    return failed ? 1 : 0;
}
