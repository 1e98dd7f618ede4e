// The run file: what is written is read back the same, and a damaged file is refused saying
// what is wrong and in which record.
#include "game/vehicle/replay/RunFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using game::DriverInputs;
using game::RunRecording;

// A small run whose parts agree: the frames hold 1, 0 and 2 physics steps, together the three
// entries of steps; with a checkpoint every 2 steps they fall at 0 and 2, and the run ends at step
// 3. Keep these in accord when changing one.
RunRecording threeFrames() {
    RunRecording run;
    run.buildHash = "00112233aabbccdd";
    run.buildDescription = "test build";
    run.level = 4;
    run.car = 7;
    run.wheel = 2;
    run.startAccumulator = 0.0125;
    run.checkpointEvery = 2;
    run.outcome = RunRecording::Outcome::Won;
    run.coins = 1230;
    run.points = 205.5f;
    const DriverInputs gas{1, 0, 0, 0, 1}, drift{1, 0, -0.75f, 1, 1};
    run.frames = {{1.0 / 60, 1, 1, gas}, {1.0 / 60, 1, 0, gas}, {0.05, 0.5f, 2, drift}};
    // Step 0 belongs to frame 0, steps 1 and 2 to frame 2. The repeated drift covers inputs that
    // are stored as unchanged.
    run.steps = {gas, drift, drift};
    run.checkpoints = {{0, 11, 0}, {2, 22, 3.5f}};
    run.end = {3, 33, 205.5f};
    return run;
}

TEST(RunFile, ReadsBackWhatItWrote) {
    const RunRecording run = threeFrames();
    const RunRecording back = game::RunFile::decode(game::RunFile::encode(run), "run");
    EXPECT_EQ(back.buildHash, run.buildHash);
    EXPECT_EQ(back.buildDescription, run.buildDescription);
    EXPECT_EQ(std::tie(back.level, back.car, back.wheel, back.coins, back.checkpointEvery),
              std::tie(run.level, run.car, run.wheel, run.coins, run.checkpointEvery));
    EXPECT_EQ(back.startAccumulator, run.startAccumulator);
    EXPECT_EQ(back.points, run.points);
    EXPECT_EQ(back.outcome, run.outcome);
    ASSERT_EQ(back.frames.size(), 3u);
    for (std::size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(back.frames[f].unscaledDelta, run.frames[f].unscaledDelta);
        EXPECT_EQ(back.frames[f].timeScale, run.frames[f].timeScale);
        EXPECT_EQ(back.frames[f].steps, run.frames[f].steps);
        EXPECT_TRUE(back.frames[f].inputs == run.frames[f].inputs);
    }
    ASSERT_EQ(back.steps.size(), 3u);
    for (std::size_t s = 0; s < 3; ++s) EXPECT_TRUE(back.steps[s] == run.steps[s]);
    ASSERT_EQ(back.checkpoints.size(), 2u);
    EXPECT_EQ(back.checkpoints[1].step, 2u);
    EXPECT_EQ(back.checkpoints[1].carHash, 22u);
    EXPECT_EQ(back.checkpoints[1].scorerTotal, 3.5f);
    EXPECT_EQ(back.end.step, 3u);
    EXPECT_EQ(back.end.carHash, 33u);
}

// One way to spoil an encoded run. The message starts with the record's name, which must follow
// the file name directly.
struct Damage {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* message;  // part of what the refusal says
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedRunFile : public ::testing::TestWithParam<Damage> {};

// Each case damages a fresh encoding, and decode must throw. The expected text joins file name and
// message, so the test also fails when the right complaint names the wrong record.
TEST_P(DamagedRunFile, IsRefusedNamingTheRecord) {
    std::string bytes = game::RunFile::encode(threeFrames());
    GetParam().damage(bytes);
    try {
        game::RunFile::decode(bytes, "best-run-level4.replay");
        ADD_FAILURE() << "the damaged file was read";
    } catch (const game::RunFileError& e) {
        EXPECT_NE(std::string(e.what()).find(std::string("best-run-level4.replay: ") +
                                             GetParam().message),
                  std::string::npos)
            << e.what();
    }
}

// HeaderEdited turns "test build" into "best build" at the same length, so the text still reads
// well and the checksum has to show the change. Cut drops just three bytes, so the records before
// the end stay whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRunFile,
    ::testing::Values(
        Damage{"Empty", [](std::string& b) { b.clear(); }, "header: the file ends early"},
        Damage{"NotARun", [](std::string& b) { b[0] = 'X'; }, "header: not a run recording"},
        Damage{"NewerVersion", [](std::string& b) { b[8] = 9; },
               "header: version 9, this build reads version 1"},
        Damage{"HeaderEdited", [](std::string& b) { b[b.find("test build")] = 'b'; },
               "header: the record does not match its checksum"},
        Damage{"Cut", [](std::string& b) { b.resize(b.size() - 3); },
               "the end: the file ends early"},
        // A header whose counts ask for more than the file holds, its checksum made good again
        // (the checksum guards against damage, not against a crafted file).
        Damage{"CraftedCounts",
               [](std::string& b) {
                   game::RunRecording run = threeFrames();
                   // The first 'F' is taken as the start of the first frame record, with the
                   // header's four checksum bytes just before it. An 'F' earlier in the header,
                   // such as in the build description, would break this.
                   const std::string real = game::RunFile::encode(run);
                   // The frame count sits 12 bytes before the header's checksum.
                   const std::size_t header = real.find('F') - 4;
                   std::string crafted = real.substr(0, header);
                   const std::uint32_t frames = 80'000'000;
                   std::memcpy(&crafted[header - 12], &frames, 4);
                   // 32-bit FNV-1a over everything before the checksum, computed after the count
                   // was changed; unsigned overflow wraps as the hash needs.
                   std::uint32_t h = 2166136261u;
                   for (const char c : crafted) {
                       // Without the cast a negative char, such as 0x80, would widen to 0xFFFFFF80
                       // and spoil the upper bits.
                       h ^= static_cast<unsigned char>(c);
                       h *= 16777619u;
                   }
                   crafted.append(reinterpret_cast<const char*>(&h), 4);
                   // Puts the untouched records back behind the new checksum, which takes the
                   // place of the old one.
                   b = crafted + real.substr(header + 4);
               },
               "header: the frame or step count is more than the file can hold"},
        Damage{"TrailingBytes", [](std::string& b) { b += "x"; },
               "the end: bytes after the end of the run"},
        // The drift inputs are written in full once, for step 1 (the first of frame 2), and as
        // "the same" after it; their steering is the third float of that record.
        Damage{"OneInputEdited",
               [](std::string& b) {
                   // The last 'I' opens the drift record. One tag byte and two floats of 4 bytes
                   // make an offset of 9, and flipping one bit there leaves a readable float that
                   // only the checksum gives away.
                   const std::size_t drift = b.rfind('I');
                   b[drift + 1 + 2 * 4] ^= 1;
               },
               "frame 2, physics step 1: the record does not match its checksum"}),
    [](const ::testing::TestParamInfo<Damage>& d) { return d.param.name; });

}  // namespace
