/*
 * Checks the mixer's arithmetic and the life of its voices on clips of a few samples, small enough
 * to work out by hand. A voice is added, then played, and each call to mix moves it on from where
 * the last one stopped. The tests cover resampling by pitch and clip rate, looping, summing,
 * pausing and stopping, and which voices stay after their sound ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

using engine::AudioClip;
using engine::Mixer;

namespace {

constexpr int rate = 8;  // Hz: tiny buffers whose every frame can be checked

std::shared_ptr<const AudioClip> ramp(std::vector<float> samples) {
    return AudioClip::fromSamples("ramp", std::move(samples), rate);
}

// The left channel of `frames` mixed frames (mono clips play on both channels alike).
std::vector<float> mixLeft(Mixer& mixer, int frames) {
    // Filled with 99 so that a sample the mixer fails to write shows up as a wrong value and is
    // not taken for silence.
    std::vector<float> out(static_cast<std::size_t>(frames) * Mixer::outputChannels, 99.0f);
    mixer.mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) {
        EXPECT_FLOAT_EQ(out[i * 2], out[i * 2 + 1]) << "frame " << i;
        left.push_back(out[i * 2]);
    }
    return left;
}

struct MixCase {
    const char* name;
    float volume;
    float pitch;
    bool loop;
    std::vector<float> expected;  // left channel, one value per mixed frame
};

class MixerPlayback : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixerPlayback, ScalesResamplesAndWrapsTheClip) {
    Mixer mixer(rate);
    const auto id = mixer.add(ramp({0.0f, 0.2f, 0.4f, 0.6f}), GetParam().volume, GetParam().pitch,
                              GetParam().loop);
    // Adding a voice does not start it; play does.
    mixer.play(id);
    const std::vector<float> left = mixLeft(mixer, static_cast<int>(GetParam().expected.size()));
    ASSERT_EQ(left.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_NEAR(left[i], GetParam().expected[i], 1e-6) << "frame " << i;
}

// The position moves by the pitch each frame. At pitch 2 it reads samples 0 and 2, then 4 is past
// the end. At half pitch the eighth frame stands at 3.5: without a loop it holds 0.6, with one it
// blends 0.6 and the first sample's 0 into 0.3.
INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerPlayback,
    ::testing::Values(
        MixCase{"PlainThenSilentAfterTheEnd", 1, 1, false, {0, 0.2f, 0.4f, 0.6f, 0, 0}},
        MixCase{"HalfVolume", 0.5f, 1, false, {0, 0.1f, 0.2f, 0.3f, 0, 0}},
        // Half speed reads between the frames; the last frame has no successor to lean on.
        MixCase{"HalfPitchInterpolates",
                1,
                0.5f,
                false,
                {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f, 0}},
        MixCase{"DoublePitchSkips", 1, 2, false, {0, 0.4f, 0, 0, 0, 0}},
        MixCase{"LoopWraps", 1, 1, true, {0, 0.2f, 0.4f, 0.6f, 0, 0.2f}},
        MixCase{"LoopAtHalfPitchBlendsLastIntoFirst",
                1,
                0.5f,
                true,
                {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Mixer, VoicesAddUpAndTheMasterVolumeScalesTheSum) {
    Mixer mixer(rate);
    mixer.play(mixer.add(ramp({0.5f, 0.5f}), 1, 1, true));
    // A single sample, looped so that it still sounds in the second mix.
    mixer.play(mixer.add(ramp({0.25f}), 1, 1, true));
    EXPECT_NEAR(mixLeft(mixer, 1)[0], 0.75f, 1e-6);
    mixer.setMasterVolume(0.5f);
    EXPECT_NEAR(mixLeft(mixer, 1)[0], 0.375f, 1e-6);
}

TEST(Mixer, AStereoClipKeepsItsChannels) {
    Mixer mixer(rate);
    // Two interleaved samples on two channels make one frame. mixLeft cannot be used here, as it
    // expects both channels to be equal.
    mixer.play(mixer.add(AudioClip::fromSamples("wide", {0.1f, -0.3f}, rate, 2), 1, 1, true));
    float out[2] = {};
    mixer.mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], -0.3f);
}

TEST(Mixer, AOneShotIsRemovedWhenItsSoundEndsAndAStoppedVoiceStays) {
    Mixer mixer(rate);
    const auto kept = mixer.add(ramp({0.1f, 0.1f}));
    mixer.play(kept);
    const auto shot = mixer.playOneShot(ramp({0.2f, 0.2f, 0.2f}));
    // Both voices sound in these two frames, 0.1 + 0.2. The next two hold the one-shot's third
    // sample and then its end, which removes it.
    EXPECT_NEAR(mixLeft(mixer, 2)[1], 0.3f, 1e-6);
    EXPECT_TRUE(mixer.contains(shot));
    EXPECT_NEAR(mixLeft(mixer, 2)[0], 0.2f, 1e-6);  // the kept voice has ended
    EXPECT_FALSE(mixer.contains(shot));
    EXPECT_TRUE(mixer.contains(kept));
    EXPECT_FALSE(mixer.playing(kept));
    mixer.play(kept);  // and can play again from the start
    EXPECT_NEAR(mixLeft(mixer, 1)[0], 0.1f, 1e-6);
}

TEST(Mixer, PauseSilencesAndHoldsThePlaceAndStopRewinds) {
    Mixer mixer(rate);
    const auto id = mixer.add(ramp({0.0f, 0.2f, 0.4f, 0.6f}));
    mixer.play(id);
    // The result is dropped; the call just moves the voice past 0 and 0.2, so that 0.4 comes next
    // after the pause.
    mixLeft(mixer, 2);
    mixer.setPaused(true);
    EXPECT_EQ(mixLeft(mixer, 3), (std::vector<float>{0, 0, 0}));
    mixer.setPaused(false);
    EXPECT_NEAR(mixLeft(mixer, 1)[0], 0.4f, 1e-6);
    mixer.stop(id);
    EXPECT_EQ(mixLeft(mixer, 1), (std::vector<float>{0}));
    mixer.play(id);
    // The second frame is checked because the first sample is 0, which a silent voice would give
    // too.
    EXPECT_NEAR(mixLeft(mixer, 2)[1], 0.2f, 1e-6);
}

TEST(Mixer, AClipAtAnotherRateIsResampledToTheOutput) {
    Mixer mixer(rate * 2);
    mixer.play(mixer.add(ramp({0.0f, 0.4f}), 1, 1, true));
    // The clip has half the output's rate, so each frame moves half a sample: 0, 0.2, 0.4, then
    // 0.2 across the loop.
    const std::vector<float> left = mixLeft(mixer, 4);
    EXPECT_NEAR(left[1], 0.2f, 1e-6);
    EXPECT_NEAR(left[3], 0.2f, 1e-6);  // between the last frame and the first again
}

TEST(Mixer, BadArgumentsAreRefusedOrMadeHarmless) {
    EXPECT_THROW(Mixer(0), std::invalid_argument);
    Mixer mixer(rate);
    EXPECT_THROW(mixer.add(nullptr), std::invalid_argument);
    const auto id = mixer.add(ramp({0.5f}), 7.0f, 1, true);  // volume clamps to 1
    mixer.play(id);
    // Unclamped, the volume of 7 would give 3.5.
    EXPECT_NEAR(mixLeft(mixer, 1)[0], 0.5f, 1e-6);
    // At pitch 0 the voice gives silence and does not repeat its current sample of 0.5.
    mixer.setPitch(id, 0);  // holds
    EXPECT_EQ(mixLeft(mixer, 1), (std::vector<float>{0}));
    mixer.setVolume(999, 1);  // an unknown voice is ignored
    mixer.remove(id);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

}  // namespace
