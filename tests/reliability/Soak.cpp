// Plays the game for a long time the way a player would, and checks that every scene load gives
// back what the scene before it held and that memory does not creep.
//
//   soak [--minutes M] [--levels N] [--seed S] [--growth-kb K] [--window] [--verbose]
//
// Rounds of: the main menu, then each of levels 1 … N (default 7) in turn, chosen and bought
// through level selection's widgets, won or failed by the waypoint driver through the
// on-screen controls, and left through the level's buttons back to the menu; until M minutes
// of game time (default 60) have passed and at least three rounds are done. The first round
// warms up what is made once per process (the ad overlay on the first ad shown, the shared car
// materials); what each scene holds when it is ready in the second round is its baseline, and
// every later visit must hold exactly as much: objects, components, bodies, colliders,
// routines, delayed calls, audio sources, and with --window (a hidden window on the display)
// the GL copies of meshes and the text lines' textures. Each scene is counted 2.5 s after it is
// ready (a level: its player car), past the car's first physics steps and the renderer's
// keeping of the text lines the scene before drew. The resident memory at the menu after each later
// round may grow by at most K kB (default 1024) per hour of game time (K in a run shorter than an
// hour), measured from the end of the second round; at the menu the level's replay track is gone
// with its scene. Under AddressSanitizer, whose allocator keeps freed memory in quarantine, memory
// is not judged.
//
// Exits 0 when nothing differed, no error line was written and memory held; 1 otherwise, 2 for
// a bad command line.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "app/ScratchDirectory.h"
#include "engine/core/Log.h"
#include "engine/render/gl/Window.h"
#include "scenes/BuildScenes.h"
#include "tests/reliability/GameTour.h"
#include "tests/reliability/ProgramOptions.h"
#include "tests/reliability/SceneCensus.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryJudged = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool memoryJudged = false;
#else
constexpr bool memoryJudged = true;
#endif
#else
constexpr bool memoryJudged = true;
#endif

namespace {

struct Options {
    double minutes = 60;
    int levels = scenes::levelCount;
    std::uint64_t seed = 1;
    double growthKb = 1024;
    bool window = false;
    bool verbose = false;
};

// kB resident now, after handing the allocator's free pages back (what is live, and what
// fragmentation pins).
long residentKb() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string sceneName(int index) {
    return index == scenes::startSceneIndex ? "menu" : "Level" + std::to_string(index);
}

class Soak {
public:
    explicit Soak(const Options& options) : options_(options), scratch_() {}

    int run() {
        reliability::GameTour::prepareStore(scratch_.path(), coinsForEverything);
        std::unique_ptr<engine::Window> window;
        if (options_.window) {
            engine::WindowOptions shape;
            shape.hidden = true;
            shape.vsync = false;
            std::string error;
            window = engine::Window::open(shape, error);
            if (!window) throw std::runtime_error("no window: " + error);
        }
        reliability::GameTour tour(scratch_.path(), options_.seed, services(), window.get());
        tour.onSceneReady = [&](int scene) { check(tour, scene); };
        tour.boot();
        const double until = options_.minutes * 60;
        for (round_ = 1; round_ <= baselineRound + 1 || tour.runtime().time() < until; ++round_) {
            for (int level = 1; level <= options_.levels; ++level) {
                const reliability::LevelPlay play = tour.playLevel(level);
                ++plays_;
                if (!play.won) ++failedLevels_;
                if (options_.verbose) {
                    std::printf("round %d Level%d: %s in %.1f s, %d coins\n", round_, level,
                                play.won ? "won" : "failed", play.seconds, play.coins);
                }
            }
            const long kb = residentKb();
            if (round_ == baselineRound) {
                firstKb_ = kb;
                firstAt_ = tour.runtime().time();
            }
            lastKb_ = kb;
            lastAt_ = tour.runtime().time();
        }
        gameSeconds_ = tour.runtime().time();
        return report();
    }

private:
    static constexpr int baselineRound = 2;
    // Enough for every level and car the tour could buy.
    static constexpr float coinsForEverything = 1e7f;

    // The shipped services, except that every interstitial load fills: a failed load leaves a
    // retry pending (a delayed call) for a few seconds, which is the ads' state at that moment,
    // not something a scene left behind.
    static engine::ServiceSettings services() {
        engine::ServiceSettings settings = reliability::GameTour::shippedServices();
        settings.mediation.fillRate = 1;
        return settings;
    }

    void check(reliability::GameTour& tour, int scene) {
        const reliability::SceneCensus now = reliability::SceneCensus::take(tour.runtime());
        ++visits_;
        if (round_ < baselineRound) return;
        if (round_ == baselineRound) {
            baselines_[scene] = now;
            return;
        }
        ++compared_;
        const std::string differences = now.differences(baselines_.at(scene));
        if (!differences.empty()) {
            ++differing_;
            std::printf("round %d, %s: %s\n", round_, sceneName(scene).c_str(),
                        differences.c_str());
        }
    }

    int report() const {
        const std::uint64_t errors = engine::Log::written(engine::LogLevel::Error);
        std::printf("game time: %.1f min in %d rounds, %d levels played (%d not won)\n",
                    gameSeconds_ / 60, round_ - 1, plays_, failedLevels_);
        std::printf("scene visits: %d, compared with their baseline %d, differing %d\n", visits_,
                    compared_, differing_);
        for (const auto& [scene, census] : baselines_)
            std::printf("  %s: %s\n", sceneName(scene).c_str(), census.describe().c_str());
        bool memoryHeld = true;
        if (memoryJudged) {
            const double hours = (lastAt_ - firstAt_) / 3600;
            const double perHour = hours > 0 ? static_cast<double>(lastKb_ - firstKb_) / hours : 0;
            // A run shorter than an hour may grow by what an hour may: a page or two of noise
            // must not read as a leak rate.
            memoryHeld =
                static_cast<double>(lastKb_ - firstKb_) < options_.growthKb * std::max(hours, 1.0);
            std::printf(
                "resident at the menu: %ld kB after round 2, %ld kB at the end: %+ld kB "
                "in %.1f min of game time, %+.0f kB per hour\n",
                firstKb_, lastKb_, lastKb_ - firstKb_, hours * 60, perHour);
        } else {
            std::printf("resident memory: not judged under AddressSanitizer\n");
        }
        std::printf("error lines: %llu\n", static_cast<unsigned long long>(errors));
        for (const engine::LogLine& line : engine::Log::recent())
            if (line.level == engine::LogLevel::Error) std::printf("  %s\n", line.text.c_str());
        return differing_ == 0 && errors == 0 && memoryHeld ? 0 : 1;
    }

    Options options_;
    app::ScratchDirectory scratch_;
    std::map<int, reliability::SceneCensus> baselines_;
    int round_ = 0;
    int plays_ = 0;
    int failedLevels_ = 0;
    int visits_ = 0;
    int compared_ = 0;
    int differing_ = 0;
    long firstKb_ = 0;
    long lastKb_ = 0;
    double firstAt_ = 0;
    double lastAt_ = 0;
    double gameSeconds_ = 0;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    const reliability::ProgramOptions known{
        {{"--minutes",
          [&](double v) {
              if (!(v >= 0)) throw std::out_of_range("range");
              options.minutes = v;
          }},
         {"--levels",
          [&](double v) {
              reliability::wholeNumber(options.levels, 1)(v);
              if (options.levels > scenes::levelCount) throw std::out_of_range("range");
          }},
         {"--seed", reliability::wholeNumber(options.seed, 0)},
         {"--growth-kb",
          [&](double v) {
              if (!(v > 0)) throw std::out_of_range("range");
              options.growthKb = v;
          }}},
        {{"--window", &options.window}, {"--verbose", &options.verbose}}};
    if (!known.parse(argc, argv, "soak")) return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    return reliability::runProgram(
        "soak", "[--minutes M] [--levels N] [--seed S] [--growth-kb K] [--window] [--verbose]",
        parse(argc, argv), [](const Options& options) { return Soak(options).run(); });
}
