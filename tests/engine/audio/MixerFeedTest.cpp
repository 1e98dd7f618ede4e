/*
 * Checks that what happens to sources in a runtime reaches the mixer's output. Each step runs a
 * frame, lets the feed bring the mixer's voices in line with the sources, and mixes a few samples
 * of a constant clip, so the first sample shows the gain directly. Volume, pausing, disabling and
 * one-shots are all observed this way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MixerFeed.h"
#include "engine/core/Runtime.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Mixer;
using engine::MixerFeed;
using engine::Runtime;
using engine::SceneObject;

namespace {

constexpr int rate = 100;  // Hz

// A real runtime's sources fed into a mixer, one frame at a time.
class MixerFeeding : public ::testing::Test {
protected:
    void SetUp() override {
        rt.assemble([&] { source = &SceneObject::create("car").addComponent<AudioSource>(); });
    }
    float frameThenMix() {
        // The order matters: a change to a source is heard only after sync has passed it on, and
        // mixing first would play the old state.
        rt.frame(1.0 / 60);
        feed.sync();
        std::vector<float> out(2 * 4);
        mixer.mix(out.data(), 4);
        return out[0];
    }

    Runtime rt;
    Mixer mixer{rate};
    // Holds on to the audio system and the mixer, so it is declared after both and destroyed
    // before them.
    MixerFeed feed{rt.service<AudioSystem>(), mixer};
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> hum =
        AudioClip::fromSamples("hum", std::vector<float>(50, 0.5f), rate);
};

TEST_F(MixerFeeding, APlayingSourceSoundsAtItsVolumeUntilPausedOrDisabled) {
    source->clip = hum;
    source->loop = true;
    source->volume = 0.5f;
    source->play();
    EXPECT_FLOAT_EQ(frameThenMix(), 0.25f);
    source->volume = 1;
    EXPECT_FLOAT_EQ(frameThenMix(), 0.5f);
    rt.service<AudioSystem>().setPaused(true);
    EXPECT_FLOAT_EQ(frameThenMix(), 0.0f);
    rt.service<AudioSystem>().setPaused(false);
    EXPECT_FLOAT_EQ(frameThenMix(), 0.5f);
    source->setEnabled(false);
    EXPECT_FLOAT_EQ(frameThenMix(), 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(feed.voiceCount(), 0);
}

TEST_F(MixerFeeding, EachOneShotPlaysOnceAndLeavesTheMixerWhenDone) {
    source->playOneShot(hum, 0.5f);
    source->playOneShot(hum, 0.5f);
    EXPECT_FLOAT_EQ(frameThenMix(), 0.5f);  // two at half volume
    EXPECT_EQ(mixer.voiceCount(), 2);
    EXPECT_FLOAT_EQ(frameThenMix(), 0.5f);  // not started again
    // Eight of the clip's 50 samples have been mixed, so 100 more run past the end. The voices go
    // without another sync.
    std::vector<float> rest(2 * 100);
    mixer.mix(rest.data(), 100);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

}  // namespace
