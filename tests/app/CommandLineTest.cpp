/*
 * Checks the command line at two levels. Some tests call the parser in-process and look at the
 * options or the error text it returns; others start the built binary and look at its exit status,
 * its output and the files it leaves. In the binary's runs, status 0 means success, 2 a command
 * line it refuses, and 1 a run that could not start with the settings or data directory it was
 * given. Runs that store progress get a temporary directory, so they leave the user's own data
 * alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "engine/audio/WavFile.h"
#include "tests/support/GameRun.h"
#include "tests/support/PngRead.h"
#include "tests/support/TempDirectory.h"

namespace {

using test::GameRun;
using test::runGame;

TEST(CommandLine, ParsesTheHeadlessOptions) {
    const auto r = app::parseCommandLine(
        {"--headless", "--frames", "30", "--fps", "30", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 30);
    EXPECT_DOUBLE_EQ(r.options->fps, 30.0);
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
}

// A command line with one mistake, and the part of the error message that has to name it.
struct BadArgs {
    std::vector<std::string> args;
    std::string mentions;
};

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

// A refusal has two sides: no options come back, and the error text tells the user which option or
// value was wrong.
TEST_P(CommandLineErrors, NameWhatIsWrong) {
    const auto r = app::parseCommandLine(GetParam().args);
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
}

// Several cases pass --headless first, so that its absence isn't the error reported and the
// intended mistake is reached. "12x" and "7x" show that trailing characters are refused, not cut
// off, and "nan" is refused although common number parsers accept it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(
        BadArgs{{"--bogus"}, "unknown option \"--bogus\""}, BadArgs{{"--frames"}, "--frames needs"},
        BadArgs{{"--frames", "-3"}, "\"-3\""}, BadArgs{{"--frames", "12x"}, "\"12x\""},
        BadArgs{{"--fps", "0"}, "--fps"}, BadArgs{{"--fps", "nan"}, "--fps"},
        BadArgs{{"--data-dir"}, "--data-dir needs"},
        BadArgs{{"--testdrive", "donut"}, "no drive named \"donut\""},
        BadArgs{{"--report", "x.json"}, "--report goes with --testdrive"},
        BadArgs{{"--list-widgets"}, "--list-widgets needs a scene"},
        BadArgs{{"--list-widgets", "8", "--testdrive", "drift"}, "--list-widgets runs on its own"},
        BadArgs{{"--services"}, "--services needs"}, BadArgs{{"--seed", "-1"}, "\"-1\""},
        BadArgs{{"--seed", "7x"}, "\"7x\""},
        BadArgs{{"--script", "s.json"}, "--script runs headless"},
        BadArgs{{"--headless", "--script", "s.json", "--frames", "9"},
                "--script runs the scenario's own frames"},
        BadArgs{{"--headless", "--autoplay", "0"}, "\"0\" is not a level number from 1 to 7"},
        BadArgs{{"--headless", "--autoplay", "8"}, "\"8\" is not a level number from 1 to 7"},
        BadArgs{{"--headless", "--autoplay", "one"}, "\"one\" is not a level number"},
        BadArgs{{"--headless", "--autoplay"}, "--autoplay needs a level number"},
        BadArgs{{"--autoplay", "1"}, "--autoplay runs headless"},
        BadArgs{{"--headless", "--autoplay", "1", "--script", "s.json"},
                "--autoplay runs the level to its end on its own"}));

TEST(CommandLine, TheBinaryRunsHeadlessFramesAndRefusesUnknownOptions) {
    test::TempDirectory data;
    const GameRun ok =
        runGame("--headless --frames 30 --fps 30 --data-dir " + data.path().string());
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("30 frames"), std::string::npos) << ok.out;
    // The store is created even by a run of 30 frames, in the directory that was passed in.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "progress.db"));

    const GameRun bad = runGame("--sideways");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("usage: sideslip"), std::string::npos) << bad.out;

    const GameRun help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--frames N"), std::string::npos);
}

// One drive has to produce all three files. Afterwards the same kinds of output are asked for
// wrongly: sound without a drive, and a plot with a file ending that isn't supported.
TEST(CommandLine, TheDriftTestDriveWritesItsFiguresAsJsonItsSoundAsWavAndItsPlotAsPng) {
    test::TempDirectory dir;
    const auto report = dir.path() / "drift.json";
    const auto wav = dir.path() / "drift.wav";
    const auto plot = dir.path() / "drift.png";
    const GameRun r = runGame("--headless --testdrive drift --report " + report.string() +
                              " --wav " + wav.string() + " --plot " + plot.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("test drive \"drift\""), std::string::npos) << r.out;
    std::FILE* f = std::fopen(report.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Reads at most 4096 bytes and shrinks the string to what was read. The keys looked for below
    // must therefore appear within the first 4096 bytes of the report.
    std::string json(4096, '\0');
    json.resize(std::fread(json.data(), 1, json.size(), f));
    std::fclose(f);
    for (const char* key : {"\"timeInSlideSeconds\"", "\"pointsBanked\"", "\"coins\"",
                            "\"speedTrace\"", "\"peakBodyAngleDegrees\"", "\"slideFrames\""}) {
        EXPECT_NE(json.find(key), std::string::npos) << key;
    }
    std::string error;
    const auto sound = engine::WavFile::read(wav, error);
    ASSERT_TRUE(sound) << error;
    // Samples of both channels are counted together, hence the factor 2. At a rate of 44100, for
    // example, 8 seconds need more than 44100 * 2 * 8 = 705600 samples.
    EXPECT_GT(sound->samples.size(), static_cast<std::size_t>(sound->sampleRate) * 2 * 8)
        << "at least 8 s of stereo";

    EXPECT_EQ(test::readPng(plot).width, 1200) << test::readPng(plot).error;

    // Refused by the options alone, with status 2, although the path itself is one that could be
    // written a moment ago.
    const GameRun alone = runGame("--headless --wav " + wav.string());
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.out.find("--wav goes with --testdrive"), std::string::npos) << alone.out;
    const auto jpeg = app::parseCommandLine({"--testdrive", "drift", "--plot", "drift.jpg"});
    EXPECT_EQ(jpeg.error, "--plot: \"drift.jpg\" is neither a .png nor a .svg file");
}

TEST(CommandLine, TheServicesSettingsAndSeedAreTheRunsOwnAndABadFileIsNamed) {
    const auto r = app::parseCommandLine({"--services", "quick.json", "--seed", "42"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->servicesFile, "quick.json");
    EXPECT_EQ(r.options->seed, 42u);

    test::TempDirectory dir;
    const auto settings = dir.path() / "services.json";
    std::FILE* f = std::fopen(settings.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // A fill rate of 2 is refused and the 0.5 written later is accepted. The error has to give
    // both the file and the path of the value inside it, so a user with several settings can find
    // the wrong one.
    std::fputs(R"({"mediation": {"fillRate": 2}})", f);
    std::fclose(f);
    const std::string data = " --data-dir " + (dir.path() / "data").string();
    const GameRun bad = runGame("--headless --frames 1 --services " + settings.string() + data);
    // Status 1, not 2: the options themselves were well formed, and the problem lies in the
    // content of the file they name.
    EXPECT_EQ(bad.status, 1) << bad.out;
    EXPECT_NE(bad.out.find(settings.string()), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("/mediation/fillRate"), std::string::npos) << bad.out;

    // Opening with "w" empties the file first, so the second run uses the same path and only the
    // value differs.
    f = std::fopen(settings.c_str(), "w");
    std::fputs(R"({"mediation": {"fillRate": 0.5}})", f);
    std::fclose(f);
    const GameRun ok =
        runGame("--headless --frames 120 --seed 9 --services " + settings.string() + data);
    EXPECT_EQ(ok.status, 0) << ok.out;
}

TEST(CommandLine, AnUnwritableDataDirectoryIsAClearErrorNotACrash) {
    test::TempDirectory data;
    // A directory can't be created below a plain file, whatever rights the user has. Taking away
    // write permission instead would not stop a run as root.
    const auto file = data.path() / "plain-file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const GameRun r = runGame("--headless --frames 1 --data-dir " + (file / "sub").string());
    // An ordinary exit status shows that the failure was handled, since a crash would not end in
    // 1. The message must name the directory that was asked for.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find((file / "sub").string()), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The drift pad by its build index and by its name: every widget with its type, active flag,
// rect and bound calls.
TEST(CommandLine, ListWidgetsPrintsTheAssembledScenesWidgets) {
    test::TempDirectory data;
    const std::string dataDir = " --data-dir " + data.path().string();
    const GameRun byIndex = runGame("--list-widgets 8" + dataDir);
    ASSERT_EQ(byIndex.status, 0) << byIndex.out;
    // Some rows stop before their last columns, which leaves those columns unchecked.
    // DriftScoreMenu is inactive itself and prints "no", while DriftScoreText is off because of
    // that parent and prints "no (parent)".
    for (const char* row :
         {"| GasButton | MobileControls | pedal | yes | 1175, 140 | 150 × 220 |  |",
          "| SteeringWheel | MobileControls | steeringWheel | no | 215, 215 | 330 × 330 |",
          "| CameraButton | MobileControls | button | yes | 1200, 660 | 120 × 70 | "
          "MobileControls.Vexa_MobileButtons.ChangeCamera() |",
          "| SpeedText | SpeedPanel | text | yes |", "| DriftScoreMenu | DriftHud | group | no |",
          "| DriftScoreText | DriftScoreMenu | text | no (parent) |"}) {
        EXPECT_NE(byIndex.out.find(row), std::string::npos) << row << "\n" << byIndex.out;
    }
    const GameRun byName = runGame("--list-widgets DriftPad" + dataDir);
    EXPECT_EQ(byName.status, 0);
    // The full outputs must match, so nothing printed may depend on how the scene was named or
    // differ between two runs.
    EXPECT_EQ(byName.out, byIndex.out);

    // An unknown name, an index past the end and a negative number. "-1" has to be taken as the
    // value of --list-widgets and reported as a scene, not as an unknown option.
    for (const char* unknown : {"Nowhere", "99", "-1"}) {
        const GameRun bad = runGame(std::string("--list-widgets ") + unknown + dataDir);
        EXPECT_EQ(bad.status, 2) << unknown;
        EXPECT_NE(bad.out.find(std::string("no scene \"") + unknown + "\""), std::string::npos)
            << bad.out;
        EXPECT_NE(bad.out.find("8 DriftPad"), std::string::npos) << "names the scenes there are";
    }
}

}  // namespace
