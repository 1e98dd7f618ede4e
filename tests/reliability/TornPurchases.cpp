// Kills a game in the middle of buying, banking and collecting rewards, again and again, and
// checks after every kill that the store kept exactly what the game had acknowledged.
//
//   torn_purchases [--kills N] [--seed S] [--window-ms W] [--start-share F] [--verbose]
//
// A child process opens the store, starts the menu (garage and level selection), a level
// controller and the ad controller, and then performs the seeded list of operations through
// them, telling the parent over a pipe before it begins an operation and after it returns. The
// parent kills it with SIGKILL at a random moment: a share F of the kills (default 0.1) falls
// somewhere in the start, the rest at most W ms (default 20) after the start. Then the parent
// opens the store and compares it with what the acknowledged operations should have left,
// allowing the operation in flight to be there whole or not at all. The next child goes on
// from there, so the store lives through every kill.
//
// It prints the figures and exits 0 when no acknowledged operation was lost, no operation was
// torn (coins debited exactly when the item is owned), the store opened sound every time and
// nothing else went wrong; 1 otherwise, 2 for a bad command line.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ScratchDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "tests/reliability/GameOperations.h"
#include "tests/reliability/ProgramOptions.h"

namespace {

using Clock = std::chrono::steady_clock;
using reliability::ExpectedProgress;
using reliability::Operation;
using reliability::Outcome;

struct Options {
    int kills = 1000;
    std::uint64_t seed = 1;
    double windowMs = 20;
    double startShare = 0.1;
    bool verbose = false;
};

enum class Tag : std::uint8_t { Ready, Begin, Done, ErrorLine };

struct Record {
    Tag tag;
    Outcome outcome;
    std::uint64_t index;
};

void send(int fd, Tag tag, std::uint64_t index = 0, Outcome outcome = Outcome::NotStored) {
    const Record record{tag, outcome, index};
    if (write(fd, &record, sizeof record) != sizeof record) _exit(3);
}

// The child: runs the operations from `first` on until it is killed.
[[noreturn]] void runChild(const std::filesystem::path& directory, std::uint64_t seed,
                           std::uint64_t first, int fd, bool verbose) {
    try {
        engine::Log::setEcho(verbose);
        engine::ProgressStore store(directory);
        engine::ProgressStore::setCurrent(&store);
        engine::Runtime runtime;
        reliability::GameOperations operations(runtime);
        send(fd, Tag::Ready);
        for (std::uint64_t index = first;; ++index) {
            const std::uint64_t errors = engine::Log::written(engine::LogLevel::Error);
            send(fd, Tag::Begin, index);
            const Outcome outcome = operations.perform(reliability::operationAt(seed, index));
            send(fd, Tag::Done, index, outcome);
            if (engine::Log::written(engine::LogLevel::Error) != errors)
                send(fd, Tag::ErrorLine, index);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "child: %s\n", error.what());
    }
    _exit(2);
}

struct Figures {
    int kills = 0;
    int killedInStart = 0;
    int killedInOperation = 0;  // an operation had begun and not returned
    int inFlightKept = 0;       // of those, operations found whole in the store
    int killedBetween = 0;
    std::uint64_t acknowledged = 0;
    int lost = 0;
    int torn = 0;
    int unsound = 0;        // the store did not open as a sound file
    int disagreements = 0;  // an operation's result was not the one the rules give
    int childErrors = 0;    // error lines in a child
    int childFailures = 0;  // a child that ended by itself
};

struct Kill {
    bool ready = false;
    bool begun = false;          // an operation had begun and not returned
    std::uint64_t inFlight = 0;  // that operation
    std::uint64_t next = 0;      // the first operation the next child runs
};

class Harness {
public:
    explicit Harness(const Options& options)
        : options_(options), random_(options.seed), scratch_() {}

    int run() {
        for (int k = 0; k < options_.kills; ++k) killOnce();
        return report();
    }

private:
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }

    void killOnce() {
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
        const Clock::time_point spawned = Clock::now();
        const pid_t child = fork();
        if (child < 0) throw std::runtime_error("fork failed");
        if (child == 0) {
            close(ends[0]);
            runChild(directory_, options_.seed, next_, ends[1], options_.verbose);
        }
        close(ends[1]);
        ++figures_.kills;

        const bool inStart = uniform(0, 1) < options_.startShare;
        std::optional<Clock::time_point> deadline;
        if (inStart) deadline = spawned + microseconds(uniform(0, startMicros_));

        Kill kill{false, false, 0, next_};
        ExpectedProgress beforeLast = expected_;
        bool killed = false;
        bool ended = false;
        while (!ended) {
            int timeout = 5000;
            if (deadline && !killed) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
                timeout = static_cast<int>(std::max<long long>(0, left.count()));
            }
            pollfd watch{ends[0], POLLIN, 0};
            if (poll(&watch, 1, timeout) > 0) {
                Record record{};
                const ssize_t got = read(ends[0], &record, sizeof record);
                if (got <= 0) {
                    ended = true;
                } else if (got == sizeof record) {
                    handle(record, kill, beforeLast, spawned, deadline, inStart);
                }
            }
            // Without a deadline the child has not started yet; half a minute of that is a hang.
            const bool stuck = !deadline && Clock::now() - spawned > std::chrono::seconds(30);
            if (!killed && (stuck || (deadline && Clock::now() >= *deadline))) {
                ::kill(child, SIGKILL);
                killed = true;
                if (stuck) {
                    ++figures_.childFailures;
                    std::cerr << "kill " << figures_.kills << ": the child did not start\n";
                }
            }
        }
        close(ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ++figures_.childFailures;
            std::cerr << "kill " << figures_.kills << ": the child ended by itself (status "
                      << status << ")\n";
        }
        verify(kill, beforeLast);
    }

    static Clock::duration microseconds(double us) {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::micro>(us));
    }

    void handle(const Record& record, Kill& kill, ExpectedProgress& beforeLast,
                Clock::time_point spawned, std::optional<Clock::time_point>& deadline,
                bool inStart) {
        switch (record.tag) {
            case Tag::Ready: {
                kill.ready = true;
                expected_.applyStart();
                const double took =
                    std::chrono::duration<double, std::micro>(Clock::now() - spawned).count();
                startMicros_ = startMicros_ * 0.8 + took * 0.2;
                if (!inStart)
                    deadline = Clock::now() + microseconds(uniform(0, options_.windowMs * 1000));
                break;
            }
            case Tag::Begin:
                kill.begun = true;
                kill.inFlight = record.index;
                break;
            case Tag::Done: {
                beforeLast = expected_;
                const Operation op = reliability::operationAt(options_.seed, record.index);
                const Outcome rule = expected_.apply(op);
                if (rule != record.outcome) {
                    ++figures_.disagreements;
                    std::cerr << "operation " << record.index << " (" << reliability::describe(op)
                              << "): the game said " << reliability::outcomeName(record.outcome)
                              << ", the rules say " << reliability::outcomeName(rule) << "\n";
                }
                ++figures_.acknowledged;
                kill.begun = false;
                kill.next = record.index + 1;
                break;
            }
            case Tag::ErrorLine:
                ++figures_.childErrors;
                break;
        }
    }

    void verify(const Kill& kill, const ExpectedProgress& beforeLast) {
        const std::uint64_t linesBefore = engine::Log::written(engine::LogLevel::Error);
        std::map<std::string, float> observed;
        try {
            engine::ProgressStore store(directory_);
            observed = ExpectedProgress::read(store);
        } catch (const std::exception& error) {
            ++figures_.unsound;
            std::cerr << "kill " << figures_.kills << ": " << error.what() << "\n";
            return;
        }
        if (engine::Log::written(engine::LogLevel::Error) != linesBefore) {
            ++figures_.unsound;  // moved aside as a bad file, or a read failed
            std::cerr << "kill " << figures_.kills << ": the store did not open sound\n";
        }
        next_ = kill.next;
        if (!kill.ready) {
            ++figures_.killedInStart;
            // The start writes its keys one by one: each is there or not yet.
            ExpectedProgress started = expected_;
            std::map<std::string, float> values = started.values();
            for (const char* key : ExpectedProgress::startKeys)
                if (observed.count(key) && observed.at(key) == 1) values[key] = 1;
            started.adopt(values);
            check(started, observed, beforeLast, "in the start");
            return;
        }
        if (!kill.begun) {
            ++figures_.killedBetween;
            check(expected_, observed, beforeLast, "between operations");
            return;
        }
        ++figures_.killedInOperation;
        const std::uint64_t inFlight = kill.inFlight;
        const Operation op = reliability::operationAt(options_.seed, inFlight);
        ExpectedProgress done = expected_;
        done.apply(op);
        if (expected_.difference(observed).empty()) {
            next_ = inFlight;  // not done: the next child does it again
        } else if (done.difference(observed).empty()) {
            ++figures_.inFlightKept;
            expected_ = done;
            next_ = inFlight + 1;
        } else {
            ++figures_.torn;
            std::cerr << "kill " << figures_.kills << ", torn during operation " << inFlight << " ("
                      << reliability::describe(op) << "): against before"
                      << expected_.difference(observed) << " against after"
                      << done.difference(observed) << "\n";
            expected_.adopt(observed);
            next_ = inFlight + 1;
        }
    }

    void check(const ExpectedProgress& expected, const std::map<std::string, float>& observed,
               const ExpectedProgress& beforeLast, const char* when) {
        const std::string difference = expected.difference(observed);
        if (difference.empty()) {
            expected_ = expected;
            return;
        }
        const bool lost = beforeLast.difference(observed).empty();
        (lost ? figures_.lost : figures_.torn)++;
        std::cerr << "kill " << figures_.kills << " " << when << ": "
                  << (lost ? "the last acknowledged operation is lost:" : "the store differs:")
                  << difference << "\n";
        expected_.adopt(observed);
    }

    int report() const {
        const Figures& f = figures_;
        std::cout << "kills: " << f.kills << " (in the start " << f.killedInStart
                  << ", inside an operation " << f.killedInOperation << " of which "
                  << f.inFlightKept << " were kept whole, between operations " << f.killedBetween
                  << ")\n"
                  << "operations acknowledged: " << f.acknowledged << "\n"
                  << "lost: " << f.lost << "\ntorn: " << f.torn << "\n"
                  << "store opened sound: " << f.kills - f.unsound << " of " << f.kills << "\n"
                  << "results against the rules: " << f.disagreements << " differences\n"
                  << "error lines in children: " << f.childErrors << "\n"
                  << "children that ended by themselves: " << f.childFailures << "\n";
        const bool sound = f.lost == 0 && f.torn == 0 && f.unsound == 0 && f.disagreements == 0 &&
                           f.childErrors == 0 && f.childFailures == 0;
        return sound ? 0 : 1;
    }

    Options options_;
    std::mt19937_64 random_;
    app::ScratchDirectory scratch_;
    const std::filesystem::path& directory_ = scratch_.path();
    ExpectedProgress expected_;
    Figures figures_;
    std::uint64_t next_ = 0;
    double startMicros_ = 20000;  // a running estimate of how long a child takes to start
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    const reliability::ProgramOptions known{
        {{"--kills", reliability::wholeNumber(options.kills, 1)},
         {"--seed", reliability::wholeNumber(options.seed, 0)},
         {"--window-ms",
          [&](double v) {
              if (!(v > 0)) throw std::out_of_range("range");
              options.windowMs = v;
          }},
         {"--start-share",
          [&](double v) {
              if (!(v >= 0 && v <= 1)) throw std::out_of_range("range");
              options.startShare = v;
          }}},
        {{"--verbose", &options.verbose}}};
    if (!known.parse(argc, argv, "torn_purchases")) return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    return reliability::runProgram(
        "torn_purchases", "[--kills N] [--seed S] [--window-ms W] [--start-share F] [--verbose]",
        parse(argc, argv), [](const Options& options) { return Harness(options).run(); });
}
