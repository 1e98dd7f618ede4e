/*
 * Runs the scripted drift, capturing its sound frame by frame when a WAV is asked for, then prints
 * the report's figures. Files are written in a fixed order: WAV, plot, JSON. The first failure
 * returns 1 and leaves the later ones unwritten; a WAV failure also comes before the figures are
 * printed.
 */
#include "app/TestDrive.h"

#include <fstream>
#include <iostream>
#include <optional>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/level/DriftPlot.h"
#include "game/vehicle/sound/Vexa_CarSounds.h"
#include "scenes/ScriptedDrift.h"

namespace app {

int runTestDrive(const Options& options) {
    // Outlives the try block, because the figures, the plot and the JSON are made from it after
    // the runtime is gone.
    scenes::ScriptedDriftReport report;
    try {
        engine::Runtime runtime;
        // Declared after the runtime, so it is destroyed before the runtime whose audio service it
        // was given.
        std::optional<engine::AudioCapture> sound;
        if (options.wavFile) {
            sound.emplace(runtime.service<engine::AudioSystem>());
            game::Vexa_CarSounds::registerSynthSounds(sound->feed());
        }
        // Moves the capture on by one frame's time after each frame, 0.02 s at 50 fps.
        report = scenes::runScriptedDrift({}, options.fps, [&](const scenes::DriftPad&) {
            if (sound) sound->afterFrame(1.0 / options.fps);
        });
        std::string error;
        if (sound && !sound->writeWav(*options.wavFile, error)) {
            std::cerr << "sideslip: " << error << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "sideslip: the test drive could not run: " << e.what() << "\n";
        return 1;
    }
    std::printf(
        "test drive \"drift\": entry %.1f km/h, slide %.2f s (longest %.2f s), peak body angle "
        "%.1f deg, "
        "%.1f points banked (x%.0f), %d coins%s\n",
        report.entrySpeed, report.slideSeconds, report.longestSlideSeconds, report.peakBodySlip,
        report.pointsBanked, report.multiplierAtClose, report.coins,
        report.spunOut ? ", SPUN OUT" : "");
    if (options.plotFile) {
        if (const auto problem = game::writeDriftPlot(report.drifts, "test drive \"drift\"",
                                                      *options.plotFile, report.runSeconds)) {
            std::cerr << "sideslip: " << *problem << "\n";
            return 1;
        }
    }
    if (options.reportFile) {
        std::ofstream out(*options.reportFile);
        out << report.toJson();
        if (!out) {
            std::cerr << "sideslip: could not write the report to " << *options.reportFile << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace app
