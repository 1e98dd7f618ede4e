/*
 * Checks how a playing source's clock advances with the runtime's frames and what happens when its
 * clip runs out. Each test builds its own runtime, starts synthesised clips and steps frames of an
 * eighth of a second, so positions and endings can be compared exactly. A sound that ends leaves
 * its source stopped at time zero, or takes the whole object with it when it was started through
 * playClipAndDestroy. Pausing the listener holds the clock, while a time scale of zero does not.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::Ref;
using engine::Runtime;
using engine::SceneObject;

namespace {

constexpr double frameSeconds = 0.125;  // exact in binary, so ends land on frames

struct PlaybackCase {
    // Becomes the test's suffix, so it must be unique and made of letters and digits.
    const char* name;
    float pitch;
    bool loop;
    int frames;
    bool playing;
    double time;  // s into the clip
};

class AudioPlayback : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(AudioPlayback, AClipEndsWhenItsLengthHasPlayedUnlessItLoops) {
    Runtime rt;
    AudioSource* source = nullptr;
    rt.assemble([&] { source = &SceneObject::create("car").addComponent<AudioSource>(); });
    source->clip = AudioClip::synthesised("gear", "click", 0.5);
    source->pitch = GetParam().pitch;
    source->loop = GetParam().loop;
    source->play();
    // runFrames takes a rate and not a duration: 1 / 0.125 is 8 frames a second.
    rt.runFrames(GetParam().frames, 1.0 / frameSeconds);
    EXPECT_EQ(source->isPlaying(), GetParam().playing);
    EXPECT_DOUBLE_EQ(source->time(), GetParam().time);
}

// The clip lasts 0.5 s, four frames at pitch 1. Pitch 2 covers 0.25 s of it per frame and ends
// after two. The loop has played 0.75 s after six frames and stands at 0.75 - 0.5 = 0.25.
INSTANTIATE_TEST_SUITE_P(Audio, AudioPlayback,
                         ::testing::Values(PlaybackCase{"BeforeTheEnd", 1, false, 3, true, 0.375},
                                           PlaybackCase{"AtTheEnd", 1, false, 4, false, 0.0},
                                           PlaybackCase{"HighPitchEndsSooner", 2, false, 2, false,
                                                        0.0},
                                           PlaybackCase{"HighPitchBefore", 2, false, 1, true, 0.25},
                                           PlaybackCase{"LoopWraps", 1, true, 6, true, 0.25}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AudioSource, ASoundStartedDuringAFrameStartsCountingInTheNext) {
    struct Starter : engine::Behaviour {
        AudioSource* source = nullptr;
        void onUpdate() override {
            // The check keeps the second frame from calling play again while the test measures its
            // progress.
            if (!source->isPlaying()) source->play();
        }
    };
    Runtime rt;
    AudioSource* source = nullptr;
    rt.assemble([&] {
        SceneObject& car = SceneObject::create("car");
        source = &car.addComponent<AudioSource>();
        source->clip = AudioClip::synthesised("gear", "click", 0.5);
        // Set before any frame runs, because onUpdate uses the pointer unchecked.
        car.addComponent<Starter>().source = source;
    });
    rt.frame(frameSeconds);  // the starter's first update plays the sound
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    rt.frame(frameSeconds);
    EXPECT_DOUBLE_EQ(source->time(), frameSeconds);
}

TEST(AudioSource, OneShotSourceDestroysItsObjectWhenItsSoundEnds) {
    Runtime rt;
    auto clip = AudioClip::synthesised("Engine Start", "engine-start", 0.25);
    // A Ref turns false once its object is destroyed, so it can still be tested then, unlike a
    // plain pointer.
    Ref<SceneObject> object = &AudioSource::playClipAndDestroy(clip, {}).sceneObject();
    AudioSource* kept = nullptr;
    rt.assemble([&] { kept = &SceneObject::create("menu").addComponent<AudioSource>(); });
    kept->playOneShot(clip);
    kept->playOneShot(clip);  // overlapping clicks
    EXPECT_EQ(kept->oneShotCount(), 2);

    rt.frame(frameSeconds);
    EXPECT_TRUE(object);
    EXPECT_TRUE(kept->isPlaying());
    rt.frame(frameSeconds);  // 0.25 s played
    EXPECT_FALSE(object);
    EXPECT_FALSE(kept->isPlaying());
    EXPECT_TRUE(kept->alive());  // no destroyWhenDone: stays
}

TEST(AudioSource, ListenerPauseHoldsPlaybackButTimeScaleDoesNot) {
    Runtime rt;
    auto clip = AudioClip::synthesised("click", "click", 0.5);
    AudioSource& source = AudioSource::playClipAndDestroy(clip, {});
    Ref<SceneObject> object = &source.sceneObject();
    rt.runFrames(2, 1.0 / frameSeconds);

    AudioListener::setPause(true);
    // Ten frames are 1.25 s, well past the end of the clip if they counted.
    rt.runFrames(10, 1.0 / frameSeconds);
    EXPECT_TRUE(object);
    EXPECT_TRUE(source.isPlaying());  // playing, but silent
    EXPECT_DOUBLE_EQ(source.time(), 0.25);

    AudioListener::setPause(false);
    rt.setTimeScale(0);  // a paused game still sounds
    rt.frame(frameSeconds);
    EXPECT_DOUBLE_EQ(source.time(), 0.375);
    // Reaches 0.5 s and destroys the object, so from here the source reference must not be used;
    // the Ref is checked instead.
    rt.frame(frameSeconds);
    EXPECT_FALSE(object);
}

}  // namespace
