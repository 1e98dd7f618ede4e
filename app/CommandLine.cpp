#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/AutoplayRun.h"
#include "app/ControllerChoice.h"
#include "app/HeadlessRun.h"
#include "app/ScriptRun.h"
#include "app/TestDrive.h"
#include "app/WidgetList.h"
#include "app/WindowRun.h"
#include "scenes/BuildScenes.h"

namespace app {
namespace {

template <class Integer>
bool parseInteger(const std::string& text, Integer& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseDouble(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string usageLine() {
    return "usage: sideslip [--help] [--headless] [--frames N] [--fps F] [--data-dir DIR] "
           "[--testdrive drift [--report FILE] [--wav FILE]] [--script FILE] "
           "[--autoplay L [--report FILE]] "
           "[--screenshot FILE] [--no-vsync] [--keyboard | --touch] [--list-widgets SCENE] "
           "[--services FILE] [--seed N]";
}

std::string helpText() {
    return usageLine() +
           "\n\n"
           "Sideslip, a car-drifting game.\n\n"
           "  --help           show this text and exit\n"
           "  --headless       run without a window\n"
           "  --frames N       run N frames, then exit (N >= 0)\n"
           "  --fps F          frames per second of game time in headless runs (default 60)\n"
           "  --data-dir DIR   where the progress store lives (default: $SIDESLIP_DATA_DIR,\n"
           "                   else the user's data directory/sideslip)\n"
           "  --testdrive drift\n"
           "                   run the scripted drift on the drift pad and print its figures\n"
           "  --autoplay L     with --headless: play level L (1 to 7) from the start scene,\n"
           "                   through the menu (buying the level when the balance covers\n"
           "                   it) with the waypoint driver on the on-screen controls, and\n"
           "                   print how it went; exit 4 when the level is lost, 3 when it\n"
           "                   is locked and the balance does not cover it\n"
           "  --report FILE    with --testdrive or --autoplay: also write the figures to FILE\n"
           "                   as JSON\n"
           "  --wav FILE       with --testdrive: also write what the drive sounded like to\n"
           "                   FILE (16-bit stereo WAV, mixed without a sound device)\n"
           "  --script FILE    with --headless: run the scenario in FILE frame by frame\n"
           "                   (docs/scenarios.md); exit 1 when a step fails, 2 when the\n"
           "                   file is not a valid scenario\n"
           "  --screenshot FILE\n"
           "                   in a window: write the frame after the run's frames to FILE (PNG)\n"
           "  --no-vsync       in a window: do not wait for the display between frames\n"
           "  --keyboard       drive with the keyboard (arrows or WASD, space for the\n"
           "                   handbrake) instead of the on-screen controls; a window on a\n"
           "                   machine without a touch screen does so unasked\n"
           "  --touch          drive with the on-screen controls, touch screen or not\n"
           "  --list-widgets SCENE\n"
           "                   assemble the scene (build index or name) without a window and\n"
           "                   print its widgets: name, type, active, rect, bound calls\n"
           "  --services FILE  settings of the simulated ad and analytics services for this run\n"
           "                   (default: services.json of the content directory)\n"
           "  --seed N         seed of the simulated services' random choices (N >= 0,\n"
           "                   default 1)\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options options;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            (void)what;
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const std::string* v = value("N");
            long n = 0;
            if (!v) return fail("--frames needs a number of frames");
            if (!parseInteger(*v, n) || n < 0)
                return fail("--frames: \"" + *v + "\" is not a whole number of 0 or more");
            options.frames = n;
        } else if (arg == "--fps") {
            const std::string* v = value("F");
            double f = 0;
            if (!v) return fail("--fps needs a number of frames per second");
            if (!parseDouble(*v, f) || f <= 0 || f > 10000)
                return fail("--fps: \"" + *v + "\" is not a rate in (0, 10000]");
            options.fps = f;
        } else if (arg == "--data-dir") {
            const std::string* v = value("DIR");
            if (!v || v->empty()) return fail("--data-dir needs a directory");
            options.dataDir = *v;
        } else if (arg == "--testdrive") {
            const std::string* v = value("NAME");
            if (!v) return fail("--testdrive needs the name of a drive (drift)");
            if (*v != "drift")
                return fail("--testdrive: no drive named \"" + *v + "\" (there is: drift)");
            options.testDrive = *v;
        } else if (arg == "--report") {
            const std::string* v = value("FILE");
            if (!v || v->empty()) return fail("--report needs a file");
            options.reportFile = *v;
        } else if (arg == "--wav") {
            const std::string* v = value("FILE");
            if (!v || v->empty()) return fail("--wav needs a file");
            options.wavFile = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value("FILE");
            if (!v || v->empty()) return fail("--screenshot needs a file");
            options.screenshot = *v;
        } else if (arg == "--script") {
            const std::string* v = value("FILE");
            if (!v || v->empty()) return fail("--script needs a scenario file");
            options.script = *v;
        } else if (arg == "--autoplay") {
            const std::string* v = value("L");
            int level = 0;
            const std::string range =
                "a level number from 1 to " + std::to_string(scenes::levelCount);
            if (!v) return fail("--autoplay needs " + range);
            if (!parseInteger(*v, level) || level < 1 || level > scenes::levelCount)
                return fail("--autoplay: \"" + *v + "\" is not " + range);
            options.autoplay = level;
        } else if (arg == "--no-vsync") {
            options.vsync = false;
        } else if (arg == "--keyboard") {
            options.keyboard = true;
        } else if (arg == "--touch") {
            options.touch = true;
        } else if (arg == "--list-widgets") {
            const std::string* v = value("SCENE");
            if (!v || v->empty()) return fail("--list-widgets needs a scene (build index or name)");
            options.listWidgets = *v;
        } else if (arg == "--services") {
            const std::string* v = value("FILE");
            if (!v || v->empty()) return fail("--services needs a settings file");
            options.servicesFile = *v;
        } else if (arg == "--seed") {
            const std::string* v = value("N");
            std::uint64_t seed = 0;
            if (!v) return fail("--seed needs a number");
            if (!parseInteger(*v, seed))
                return fail("--seed: \"" + *v + "\" is not a whole number of 0 or more");
            options.seed = seed;
        } else {
            return fail("unknown option \"" + arg + "\"");
        }
    }
    if (options.keyboard && options.touch) return fail("--keyboard and --touch exclude each other");
    if (options.reportFile && !options.testDrive && !options.autoplay)
        return fail("--report goes with --testdrive or --autoplay");
    if (options.wavFile && !options.testDrive) return fail("--wav goes with --testdrive");
    if (options.listWidgets && (options.testDrive || options.screenshot))
        return fail("--list-widgets runs on its own (not with --testdrive or --screenshot)");
    if (options.script && !options.headless) return fail("--script runs headless: add --headless");
    if (options.script && (options.testDrive || options.frames))
        return fail("--script runs the scenario's own frames (not with --testdrive or --frames)");
    if (options.autoplay && !options.headless)
        return fail("--autoplay runs headless: add --headless");
    if (options.autoplay &&
        (options.testDrive || options.script || options.frames || options.listWidgets))
        return fail(
            "--autoplay runs the level to its end on its own (not with --testdrive, "
            "--script, --frames or --list-widgets)");
    if (options.screenshot && (options.headless || options.testDrive))
        return fail("--screenshot needs a window (not with --headless or --testdrive)");
    return {options, {}};
}

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "sideslip: " << parsed.error << "\n" << usageLine() << "\n";
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        std::cout << helpText();
        return 0;
    }
    if (options.listWidgets) return runListWidgets(options);
    applyControllerChoice(options);
    if (options.script) return runScript(options);
    if (options.autoplay) return runAutoplay(options);
    if (options.testDrive) return runTestDrive(options);
    if (options.headless) return runHeadless(options);
    return runWindowed(options);
}

}  // namespace app
