/*
 * Carries one autoplayed level from the command line's options to an exit status. runAutoplay
 * opens the store, lets play boot a runtime and drive the level, saves the store, and then prints
 * the summary and writes the plot and the report. The runtime lives only inside play, so whatever
 * the output needs from the level is copied into Played before play returns. runAutoplayDemo
 * adjusts a copy of the options and goes through runAutoplay as well.
 */
#include "app/AutoplayRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessRun.h"
#include "app/ScratchDirectory.h"
#include "app/StepFailure.h"
#include "app/StoreOpening.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "game/level/DriftPlot.h"
#include "game/level/DriftTelemetry.h"

namespace app {
namespace {

// The outcome of play. Without a summary the run stopped early and only exitStatus counts; a lost
// level does have one, so it is still printed, plotted and reported.
struct Played {
    Played(int status, std::optional<AutoplaySummary> played = {})
        : exitStatus(status), summary(std::move(played)) {}

    int exitStatus = 0;
    std::optional<AutoplaySummary> summary;
    std::vector<game::DriftRecord> drifts;  // the level's telemetry at its end
    double levelSeconds = 0;                // s of game time the telemetry covers
};

// The level's drifts, read while its scene is still loaded.
void keepTelemetry(const engine::Runtime& runtime, Played& played) {
    // A scene without telemetry leaves the drifts empty and the time at 0.
    if (const auto* telemetry = runtime.findObjectOfType<game::DriftTelemetry>()) {
        played.drifts = telemetry->drifts();
        played.levelSeconds = telemetry->now();
    }
}

Played play(const Options& options, engine::ProgressStore& store) {
    engine::Runtime runtime;
    // Nothing shows these frames: the game skips the work that is only seen.
    runtime.setPresented(false);
    if (!bootHeadless(runtime, options, store)) return {1, {}};
    const double delta = 1.0 / options.fps;
    // Runs for every frame Autoplay asks for, menu taps included. What it throws unwinds out of
    // autoplay.play into the handlers below, so a failed load or a quit ends the play at that very
    // frame.
    Autoplay autoplay(runtime, options.fps, [&] {
        runtime.frame(delta);
        if (runtime.sceneLoadFailure()) throw StepFailure(1, *runtime.sceneLoadFailure());
        if (runtime.quitRequested()) throw StepFailure(1, "the game quit during the autoplay");
    });
    try {
        const AutoplaySummary summary = autoplay.play(*options.autoplay);
        Played played{summary.outcome.won ? 0 : Autoplay::lostExitStatus, summary};
        keepTelemetry(runtime, played);
        return played;
    } catch (const StepFailure& failure) {
        // A StepFailure brings its own exit status, such as 3 for a locked level; the handler
        // after this one turns other exceptions into 1.
        std::cerr << "sideslip: autoplay level " << *options.autoplay << ": " << failure.what()
                  << "\n";
        return {failure.exitStatus(), {}};
    } catch (const std::exception& e) {
        std::cerr << "sideslip: autoplay level " << *options.autoplay
                  << ": the game stopped: " << e.what() << "\n";
        return {1, {}};
    }
}

}  // namespace

int runAutoplay(const Options& options) {
    const std::unique_ptr<engine::ProgressStore> store = openProgressStore(options);
    if (!store) return 1;
    const Played played = play(options, *store);
    // Done before the summary is looked at, so the store is saved after a failed play too.
    store->save();
    // The current-store pointer is cleared while the store still exists; the unique_ptr frees it
    // when this function returns.
    engine::ProgressStore::setCurrent(nullptr);
    if (!played.summary) return played.exitStatus;

    std::cout << summaryLine(*played.summary) << "\n";
    if (options.plotFile) {
        const std::string title = "autoplay level " + std::to_string(*options.autoplay);
        // A returned value is a problem to print; an empty one means the plot was written.
        if (const auto problem = game::writeDriftPlot(played.drifts, title, *options.plotFile,
                                                      played.levelSeconds)) {
            std::cerr << "sideslip: " << *problem << "\n";
            return 1;
        }
    }
    if (options.reportFile) {
        // The summary's figures, then the drifts of the level's telemetry.
        nlohmann::ordered_json report = nlohmann::ordered_json::parse(summaryJson(*played.summary));
        report["telemetry"] = nlohmann::ordered_json::parse(game::driftsJson(played.drifts));
        std::ofstream out(*options.reportFile);
        out << report.dump(2) << "\n";
        // Writing to a stream that never opened leaves it failed, so this one test also covers a
        // file that could not be created.
        if (!out) {
            std::cerr << "sideslip: could not write the report to " << *options.reportFile << "\n";
            return 1;
        }
    }
    return played.exitStatus;
}

int runAutoplayDemo(const Options& options, const std::string& reason) {
    Options demo = options;
    demo.headless = true;
    demo.autoplay = 1;
    const std::string playing = "sideslip: " + reason + "; playing level 1 headless on ";
    if (demo.dataDir) {
        std::cerr << playing << "the data directory " << *demo.dataDir << "\n";
        return runAutoplay(demo);
    }

    // Declared outside the try block so that the directory outlives the run that uses it and goes
    // only when this function returns.
    std::optional<ScratchDirectory> scratch;
    try {
        scratch.emplace();
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "sideslip: cannot make a temporary data directory: " << e.what() << "\n";
        return 1;
    }
    demo.dataDir = scratch->path().string();
    std::cerr << playing << "a fresh data directory (" << scratch->path().string() << ")\n";
    return runAutoplay(demo);
}

}  // namespace app
