/*
 * Sends samples to disk and back, and records a source while a runtime plays it. The file tests
 * work in a temporary directory and check each result together with the error text filled in by
 * the call. The recording test advances the runtime by hand and gives the capture the same frame
 * length after each frame, so sound and clock move together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDirectory.h"

using engine::WavFile;

namespace {

TEST(WavFile, SamplesComeBackWithinAStepOfSixteenBitsAndOutOfRangeOnesClipped) {
    test::TempDirectory dir;
    const auto file = dir.path() / "s.wav";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Eight values over two channels make four whole frames. Past the ends of -1 to 1, 1.7 returns
    // as 1 and -3 as -1; the NaN returns as silence.
    const std::vector<float> written{0.0f, 0.5f, -0.25f, 1.0f, 1.7f, -3.0f, nan, 0.001f};
    std::string error;
    ASSERT_TRUE(WavFile::write(file, 22050, 2, written, error)) << error;
    // The header takes 44 bytes and each sample two: 44 + 8 * 2 = 60.
    EXPECT_EQ(std::filesystem::file_size(file), 44u + written.size() * 2);

    const auto read = WavFile::read(file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->sampleRate, 22050);
    EXPECT_EQ(read->channels, 2);
    const std::vector<float> expected{0.0f, 0.5f, -0.25f, 1.0f, 1.0f, -1.0f, 0.0f, 0.001f};
    ASSERT_EQ(read->samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(read->samples[i], expected[i], 1.0 / 32767) << "sample " << i;
}

TEST(WavFile, RefusesWhatIsNoSoundAndFilesThatAreNoWavNamingTheFile) {
    test::TempDirectory dir;
    std::string error;
    EXPECT_FALSE(WavFile::write(dir.path() / "a.wav", 0, 2, {0, 0}, error));
    EXPECT_NE(error.find("a.wav"), std::string::npos) << error;
    // Three samples cannot fill whole frames of two channels.
    EXPECT_FALSE(WavFile::write(dir.path() / "b.wav", 8000, 2, {0, 0, 0}, error));
    EXPECT_FALSE(WavFile::write(dir.path() / "missing" / "c.wav", 8000, 1, {0}, error));
    EXPECT_NE(error.find("could not write"), std::string::npos) << error;

    // The RIFF and WAVE tags stand where a reader looks for them, so the refusal has to come from
    // what follows.
    std::ofstream(dir.path() / "text.wav") << "RIFF....WAVEnot a chunk";
    EXPECT_FALSE(WavFile::read(dir.path() / "text.wav", error));
    EXPECT_NE(error.find("text.wav"), std::string::npos) << error;
    EXPECT_FALSE(WavFile::read(dir.path() / "none.wav", error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

// Frames of a seventh of a second do not hold whole samples; the recording keeps to the clock.
TEST(AudioCapture, RecordsAsLongAsTheFramesLastedAndWhatTheSourcesPlayed) {
    engine::Runtime rt;
    engine::AudioSource* source = nullptr;
    rt.assemble(
        [&] { source = &engine::SceneObject::create("hum").addComponent<engine::AudioSource>(); });
    source->clip = engine::AudioClip::fromSamples("hum", std::vector<float>(100, 0.5f), 1000);
    source->loop = true;
    source->play();
    engine::AudioCapture capture(rt.service<engine::AudioSystem>(), 1000);
    // Each frame holds 1000 / 7 = 142.86 samples per channel. Dropping the fraction each time
    // would give 7 * 142 = 994, so the remainder must carry over to reach 1000.
    for (int i = 0; i < 7; ++i) {
        rt.frame(1.0 / 7);
        capture.afterFrame(1.0 / 7);
    }
    EXPECT_EQ(capture.samples().size(), 2u * 1000);
    EXPECT_FLOAT_EQ(capture.samples().back(), 0.5f);
}

}  // namespace
