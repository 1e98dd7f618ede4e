#pragma once
// The command line: parsing into options, and running the game from them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long> frames;             // frames to run, then exit
    double fps = 60.0;                      // frames per second of game time in headless runs
    std::optional<std::string> dataDir;     // where progress.db lives
    std::optional<std::string> testDrive;   // a scripted drive to run instead of the game ("drift")
    std::optional<std::string> reportFile;  // where a scripted drive writes its figures (JSON)
    std::optional<std::string> wavFile;     // where a scripted drive writes what it sounded like
    std::optional<std::string> plotFile;    // where a scripted drive draws its drift telemetry
    std::optional<std::string> screenshot;  // PNG of the frame after the run's frames (window)
    bool vsync = true;                      // off to measure the frame rate
    bool keyboard = false;                  // drive with the keyboard instead of touch controls
    bool touch = false;                     // drive with the on-screen controls on any machine
    std::optional<std::string> listWidgets;   // a scene (index or name) whose widgets to print
    std::optional<std::string> script;        // a scenario file to run headless
    std::optional<std::string> servicesFile;  // simulated ad and analytics services' settings
    std::optional<std::uint64_t> seed;        // seeds the simulated services' random choices
    std::optional<int> autoplay;              // a level (1 … 7) to play through the menu headless
    bool balance = false;                     // drive every car on every level, print the economy
    std::optional<std::vector<int>> balanceCars;    // roster indices; none: all
    std::optional<std::vector<int>> balanceLevels;  // level numbers; none: all
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageLine();
std::string helpText();

// Parses the command line and runs the game; returns the process exit status
// (0 success, 1 a failure at run time, 2 a bad command line; --autoplay adds 3 and 4).
int run(int argc, char** argv);

}  // namespace app
