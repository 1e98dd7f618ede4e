/*
 * Turns the program's arguments into Options and starts the mode they ask for. parseCommandLine
 * first reads the arguments from left to right, checking each value by itself, and then checks
 * which options may stand together. It prints nothing: the first problem comes back as the error
 * text of a ParseResult without options. run prints that text with the usage line, or picks one of
 * the run functions and returns its exit status. That choice relies on the combinations the parser
 * has already refused.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/AutoplayRun.h"
#include "app/BalanceRun.h"
#include "app/ControllerChoice.h"
#include "app/HeadlessRun.h"
#include "app/ScriptRun.h"
#include "app/TestDrive.h"
#include "app/WidgetList.h"
#include "app/WindowRun.h"
#include "scenes/BuildScenes.h"

namespace app {
namespace {

// Accepts the text only when the whole of it is one number that fits Integer. from_chars takes no
// leading space or plus sign, and no minus sign for an unsigned type, so "12x", " 5", "+5" and ""
// all fail, as does a number too large for the type.
template <class Integer>
bool parseInteger(const std::string& text, Integer& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "0,3,7": distinct whole numbers from `least` to `most`, separated by commas.
std::optional<std::vector<int>> parseList(const std::string& text, int least, int most) {
    std::vector<int> list;
    std::size_t from = 0;
    // The bound includes text.size() so that an empty last piece is still looked at: "0,3," comes
    // round with from = 4, finds an empty piece and is refused. An empty text is refused in the
    // same way.
    while (from <= text.size()) {
        // find gives npos after the last comma, and min turns that into the end of the text. For
        // "0,3,7" the pieces end at 1, 3 and 5, and from goes 0, 2, 4 and then 6, which ends the
        // loop.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        int n = 0;
        if (!parseInteger(text.substr(from, comma - from), n) || n < least || n > most) return {};
        // A repeated number refuses the whole list, so a balance run never drives the same car and
        // level twice.
        if (std::find(list.begin(), list.end(), n) != list.end()) return {};
        list.push_back(n);
        from = comma + 1;
    }
    return list;
}

// stod throws when there is no number or it is out of range, which gives false here. It also stops
// quietly at the first character it cannot use, so used has to match the length: "60fps" uses 2 of
// 5 characters and fails. The words "inf" and "nan" do parse, and isfinite turns them away.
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

// Serves both as the head of the help text and as the reminder after a command line error, so a
// new option needs a place here as well as in helpText.
std::string usageLine() {
    return "usage: sideslip [--help] [--headless] [--frames N] [--fps F] [--data-dir DIR] "
           "[--testdrive drift [--report FILE] [--wav FILE] [--plot FILE]] [--script FILE] "
           "[--autoplay L [--report FILE] [--plot FILE]] "
           "[--screenshot FILE] [--no-vsync] [--keyboard | --touch] [--list-widgets SCENE] "
           "[--services FILE] [--seed N] [--balance [--balance-cars LIST] [--balance-levels LIST] "
           "[--report FILE]]";
}

// The ranges and defaults in this text are literals, while the parser takes its limits from
// scenes::levelCount and the balance lists. When the number of levels or cars changes, this text
// has to be changed by hand.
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
           "  --plot FILE      with --testdrive or --autoplay: also draw the drift telemetry\n"
           "                   (slip angle, speed, multiplier, points) into FILE (.png, .svg)\n"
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
           "                   default 1)\n"
           "  --balance        with --headless: drive every car on every level with the\n"
           "                   built-in driver on a scratch store and print the coins of each\n"
           "                   run and the runs needed to own each car and level; with\n"
           "                   --report FILE, also write them as JSON\n"
           "  --balance-cars LIST, --balance-levels LIST\n"
           "                   with --balance: only these cars (0-10) or levels (1-7), as\n"
           "                   comma-separated numbers\n";
}

// An option given twice keeps its last value. The first mistake found ends the parsing, so one
// message is reported even when several things are wrong.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options options;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to this element of args, not to position i: it still names the option after
        // value has moved i on, which the messages for the balance lists rely on.
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It returns null at the end of the line. The next argument is taken
        // whatever it looks like: "--frames -1" reaches the range check, and "--report --plot"
        // names a file "--plot".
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
            // Zero must be refused because the runs divide by this rate to get the length of a
            // frame.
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
        } else if (arg == "--plot") {
            const std::string* v = value("FILE");
            if (!v || v->empty()) return fail("--plot needs a file");
            // The comparison is case-sensitive, so "drift.PNG" is refused.
            const std::string extension = std::filesystem::path(*v).extension().string();
            if (extension != ".png" && extension != ".svg")
                return fail("--plot: \"" + *v + "\" is neither a .png nor a .svg file");
            options.plotFile = *v;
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
            // Built before the value is looked at, because both messages below use it.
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
            // The type is unsigned, so the parse itself refuses a negative number and no range
            // check is needed.
            if (!parseInteger(*v, seed))
                return fail("--seed: \"" + *v + "\" is not a whole number of 0 or more");
            options.seed = seed;
        } else if (arg == "--balance") {
            options.balance = true;
        } else if (arg == "--balance-cars" || arg == "--balance-levels") {
            // The two options share this branch and differ in their range. Cars are roster indices
            // from 0, so 11 cars give 0 to 10; levels are numbered from 1, so 7 levels give 1 to
            // 7.
            const bool cars = arg == "--balance-cars";
            const int least = cars ? 0 : 1;
            const int most = cars ? static_cast<int>(allBalanceCars().size()) - 1
                                  : static_cast<int>(allBalanceLevels().size());
            const std::string* v = value("LIST");
            const std::string range = std::to_string(least) + " to " + std::to_string(most);
            if (!v) return fail(arg + " needs a list of numbers (" + range + ")");
            const auto list = parseList(*v, least, most);
            if (!list)
                return fail(arg + ": \"" + *v + "\" is not a list of distinct numbers from " +
                            range + " separated by commas");
            (cars ? options.balanceCars : options.balanceLevels) = *list;
        } else {
            return fail("unknown option \"" + arg + "\"");
        }
    }
    // The checks on combinations wait until all arguments are read, so the order of the options
    // does not matter: "--report out.json --autoplay 2 --headless" is as good as the same options
    // turned round.
    if (options.keyboard && options.touch) return fail("--keyboard and --touch exclude each other");
    if (options.reportFile && !options.testDrive && !options.autoplay && !options.balance)
        return fail("--report goes with --testdrive, --autoplay or --balance");
    if ((options.balanceCars || options.balanceLevels) && !options.balance)
        return fail("--balance-cars and --balance-levels go with --balance");
    if (options.balance && !options.headless)
        return fail("--balance runs headless: add --headless");
    // A data directory is refused along with the other modes, because runBalance creates its own
    // store and would not use the one named.
    if (options.balance &&
        (options.testDrive || options.script || options.frames || options.dataDir))
        return fail(
            "--balance runs on its own scratch store (not with --testdrive, --script, "
            "--frames or --data-dir)");
    if (options.wavFile && !options.testDrive) return fail("--wav goes with --testdrive");
    if (options.plotFile && !options.testDrive && !options.autoplay)
        return fail("--plot goes with --testdrive or --autoplay");
    if (options.listWidgets && (options.testDrive || options.screenshot))
        return fail("--list-widgets runs on its own (not with --testdrive or --screenshot)");
    // The mode does not switch --headless on by itself; it has to be on the command line.
    if (options.script && !options.headless) return fail("--script runs headless: add --headless");
    if (options.script && (options.testDrive || options.frames))
        return fail("--script runs the scenario's own frames (not with --testdrive or --frames)");
    if (options.autoplay && !options.headless)
        return fail("--autoplay runs headless: add --headless");
    // Together with the checks above, this leaves at most one of --script, --autoplay, --testdrive
    // and --balance in an accepted command line.
    if (options.autoplay && (options.testDrive || options.script || options.frames ||
                             options.listWidgets || options.balance))
        return fail(
            "--autoplay runs the level to its end on its own (not with --testdrive, "
            "--script, --frames, --list-widgets or --balance)");
    // Since --script, --autoplay and --balance require --headless, this check keeps --screenshot
    // away from them too.
    if (options.screenshot && (options.headless || options.testDrive))
        return fail("--screenshot needs a window (not with --headless or --testdrive)");
    return {options, {}};
}

int run(int argc, char** argv) {
    // Skips argv[0], the program's name.
    std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        // A bad command line goes to stderr with status 2, while help that was asked for goes to
        // stdout with status 0.
        std::cerr << "sideslip: " << parsed.error << "\n" << usageLine() << "\n";
        return 2;
    }
    const Options& options = *parsed.options;
    // Reached only when the whole line parsed, so --help next to a bad option still ends in the
    // error above.
    if (options.help) {
        std::cout << helpText();
        return 0;
    }
    // Comes before the controller choice, so the listing is made without --keyboard or --touch
    // being applied.
    if (options.listWidgets) return runListWidgets(options);
    // Has to come before the modes below, since all of them start from the controls chosen here.
    applyControllerChoice(options);
    // The special modes are tested before plain --headless because most of them carry that flag
    // too; tested first, it would start an ordinary headless run in their place. Among the four,
    // the order makes no difference, as the parser lets only one through.
    if (options.script) return runScript(options);
    if (options.autoplay) return runAutoplay(options);
    if (options.testDrive) return runTestDrive(options);
    if (options.balance) return runBalance(options);
    if (options.headless) return runHeadless(options);
    // What is left is a run with a window, the default when no option picks another mode.
    return runWindowed(options);
}

}  // namespace app
