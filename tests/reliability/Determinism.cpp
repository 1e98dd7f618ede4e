// Plays the same stretch of the game again and again from a fresh process and the same seed, and
// checks that every run ends the same, to the bit.
//
//   determinism [--runs N] [--seed S] [--jobs J] [--verbose]
//
// Each run is a child process (so nothing of one run's process-wide state reaches the next)
// with its own data directory: a store of a player past the tutorial with 20000 coins, the
// simulated services seeded with S, the main menu's rewarded video watched, then levels 1 and
// 2 (bought through level selection) won by the waypoint driver and left back to the menu.
// Three hashes make a run's result:
//   poses      the position and rotation of every rigid body in the scene, after every frame;
//   store      every row of progress.db after the run (key, type tag, SQLite type, value);
//   analytics  every line of analytics.jsonl with its wall-clock field ("at") left out.
// It prints how many of the N runs (default 100, J at a time, default 4) gave the first run's
// hashes, and those hashes (compare them across builds), and exits 0 when all did; 1 otherwise,
// 2 for a bad command line.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/ScratchDirectory.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "tests/reliability/GameTour.h"
#include "tests/reliability/ProgramOptions.h"

namespace {

struct Options {
    int runs = 100;
    std::uint64_t seed = 1;
    int jobs = 4;
    bool verbose = false;
};

constexpr float startingCoins = 20000;
constexpr std::array<int, 2> levelsPlayed{1, 2};
// Half the ad loads fail, so the seed decides which loads fail and when they are retried: the
// services' random choices are part of what must repeat.
constexpr double fillRate = 0.5;

// FNV-1a, 64 bits.
class Hash {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3ull;
    }
    void add(const std::string& text) { add(text.data(), text.size() + 1); }
    void add(float f) { add(&f, sizeof f); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// Kept across loads: hashes every rigid body's pose at the end of each frame's updates.
class PoseHash : public engine::Behaviour {
public:
    Hash hash;
    std::uint64_t frames = 0;

    void onLateUpdate() override {
        ++frames;
        for (const engine::RigidBody* body :
             sceneObject().runtime().findObjectsOfType<engine::RigidBody>()) {
            const engine::Transform& t = body->sceneObject().transform();
            const engine::Vector3 p = t.position();
            const engine::Quaternion q = t.rotation();
            hash.add(body->sceneObject().name());
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.add(f);
        }
    }
};

std::uint64_t hashStore(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot read " + file.string());
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM progress ORDER BY key", -1, &rows,
                           nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot read the progress table of " + file.string());
    }
    Hash hash;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column) {
            const int type = sqlite3_column_type(rows, column);
            hash.add(&type, sizeof type);
            if (type == SQLITE_INTEGER) {
                const std::int64_t v = sqlite3_column_int64(rows, column);
                hash.add(&v, sizeof v);
            } else if (type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(rows, column);
                hash.add(&v, sizeof v);
            } else {
                hash.add(sqlite3_column_blob(rows, column),
                         static_cast<std::size_t>(sqlite3_column_bytes(rows, column)));
            }
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return hash.value();
}

std::uint64_t hashAnalytics(const std::filesystem::path& file) {
    Hash hash;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        event.erase("at");  // the wall clock; "time" is game time and must match
        hash.add(event.dump());
    }
    return hash.value();
}

struct RunResult {
    std::uint64_t poses = 0;
    std::uint64_t store = 0;
    std::uint64_t analytics = 0;
    std::uint64_t frames = 0;
    std::uint64_t errors = 0;
    bool operator==(const RunResult&) const = default;
};

RunResult playOnce(std::uint64_t seed) {
    const app::ScratchDirectory scratch;
    reliability::GameTour::prepareStore(scratch.path(), startingCoins);
    RunResult result;
    {
        engine::ServiceSettings services = reliability::GameTour::shippedServices();
        services.mediation.fillRate = fillRate;
        services.video.fillRate = fillRate;
        reliability::GameTour tour(scratch.path(), seed, services);
        PoseHash* poses = nullptr;
        tour.runtime().assemble([&] {
            engine::SceneObject& o = engine::SceneObject::create("PoseHash");
            poses = &o.addComponent<PoseHash>();
            tour.runtime().keepAcrossLoads(o);
        });
        tour.boot();
        tour.watchRewardedVideo();
        for (int level : levelsPlayed) tour.playLevel(level);
        result.poses = poses->hash.value();
        result.frames = poses->frames;
    }
    result.store = hashStore(scratch.path() / "progress.db");
    result.analytics = hashAnalytics(scratch.path() / "analytics.jsonl");
    result.errors = engine::Log::written(engine::LogLevel::Error);
    return result;
}

// The child: plays once and writes its result to `fd`.
[[noreturn]] void runChild(std::uint64_t seed, int fd) {
    int status = 3;
    try {
        const RunResult result = playOnce(seed);
        status = write(fd, &result, sizeof result) == sizeof result ? 0 : 3;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "determinism: run failed: %s\n", error.what());
    }
    _exit(status);
}

struct Child {
    pid_t pid;
    int fd;
};

std::optional<RunResult> collect(const Child& child) {
    RunResult result;
    const ssize_t got = read(child.fd, &result, sizeof result);
    close(child.fd);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (got != sizeof result || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

Child start(std::uint64_t seed) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(ends[0]);
        runChild(seed, ends[1]);
    }
    close(ends[1]);
    return {pid, ends[0]};
}

std::string hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

int run(const Options& options) {
    std::vector<std::optional<RunResult>> results;
    std::vector<Child> running;
    for (int started = 0; started < options.runs || !running.empty();) {
        while (started < options.runs && static_cast<int>(running.size()) < options.jobs) {
            running.push_back(start(options.seed));
            ++started;
        }
        results.push_back(collect(running.front()));
        running.erase(running.begin());
    }

    std::map<std::string, int> kinds;  // hashes of the runs that differ from the first, counted
    const std::optional<RunResult>& first = results.front();
    int same = 0;
    int failed = 0;
    int withErrors = 0;
    for (const auto& r : results) {
        if (!r) {
            ++failed;
            continue;
        }
        if (r->errors) ++withErrors;
        if (first && *r == *first) {
            ++same;
            continue;
        }
        if (!first) continue;
        if (r->poses != first->poses) ++kinds["poses"];
        if (r->store != first->store) ++kinds["store"];
        if (r->analytics != first->analytics) ++kinds["analytics"];
        if (r->frames != first->frames) ++kinds["frames"];
    }
    std::printf("runs: %d, the same as the first: %d, failed: %d, with error lines: %d\n",
                options.runs, same, failed, withErrors);
    if (first) {
        std::printf("hashes (seed %llu, %llu frames): poses %s, store %s, analytics %s\n",
                    static_cast<unsigned long long>(options.seed),
                    static_cast<unsigned long long>(first->frames), hex(first->poses).c_str(),
                    hex(first->store).c_str(), hex(first->analytics).c_str());
    }
    for (const auto& [kind, count] : kinds)
        std::printf("  %s differ in %d runs\n", kind.c_str(), count);
    return same == options.runs && withErrors == 0 ? 0 : 1;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    const reliability::ProgramOptions known{{{"--runs", reliability::wholeNumber(options.runs, 1)},
                                             {"--seed", reliability::wholeNumber(options.seed, 0)},
                                             {"--jobs", reliability::wholeNumber(options.jobs, 1)}},
                                            {{"--verbose", &options.verbose}}};
    if (!known.parse(argc, argv, "determinism")) return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    return reliability::runProgram("determinism", "[--runs N] [--seed S] [--jobs J] [--verbose]",
                                   parse(argc, argv), run);
}
