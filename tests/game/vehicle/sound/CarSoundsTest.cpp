/*
 * Tests the car's sounds at three depths: the arithmetic that splits the engine volume into
 * layers, the audio sources on a driven car, and the samples that come out. Frames move the car
 * and update its sources; a MixerFeed then passes the sources to a Mixer, or an AudioCapture
 * records them, and the result is measured. A mixer stays silent for a clip until the synth sounds
 * are registered with its feed. Worlds that need wind, brake or crash sounds get the clip names
 * through a settings function.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MixerFeed.h"
#include "engine/audio/WavFile.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/sound/Vexa_CarSounds.h"
#include "tests/game/vehicle/CarFixture.h"
#include "tests/support/SoundMeasure.h"
#include "tests/support/TempDirectory.h"

using game::Vexa_CarControllerV3;
using game::Vexa_CarSounds;
using AudioType = Vexa_CarControllerV3::AudioType;

namespace {

// One split of the engine volume. rpmShare may exceed 1, which is an engine over its red line and
// must give the same as the top of the range.
struct LayerCase {
    const char* name;
    AudioType type;
    float rpmShare;
    std::array<float, 3> expected;  // low, medium, high at volume 0.8
};

class CarSoundLayers : public ::testing::TestWithParam<LayerCase> {};

TEST_P(CarSoundLayers, CrossFadeByEngineSpeed) {
    const auto v = Vexa_CarSounds::layerVolumes(GetParam().type, 0.8f, GetParam().rpmShare);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], GetParam().expected[i], 1e-6) << "layer " << i;
}

// The expected values are linear fades. Two sources at 0.25 give 0.8 * 0.75 = 0.6 low and 0.8 *
// 0.25 = 0.2 high. With three sources the medium layer peaks at 0.5, so 0.25 lies halfway between
// low and medium and each gets 0.4. Except for Off, the layers add up to the full 0.8.
INSTANTIATE_TEST_SUITE_P(
    CarSounds, CarSoundLayers,
    ::testing::Values(LayerCase{"OneIgnoresSpeed", AudioType::OneSource, 0.9f, {0.8f, 0, 0}},
                      LayerCase{"TwoQuarter", AudioType::TwoSource, 0.25f, {0.6f, 0, 0.2f}},
                      LayerCase{"ThreeQuarter", AudioType::ThreeSource, 0.25f, {0.4f, 0.4f, 0}},
                      LayerCase{"ThreeMiddle", AudioType::ThreeSource, 0.5f, {0, 0.8f, 0}},
                      LayerCase{"ThreeOverRedLine", AudioType::ThreeSource, 1.4f, {0, 0, 0.8f}},
                      LayerCase{"Off", AudioType::Off, 0.5f, {0, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

// A real car on the flat ground, with its sounds fed into a mixer every frame.
class CarSoundsOnACar : public ::testing::Test {
protected:
    void SetUp() override {
        // Three sources are chosen while the car is being built, so all three engine layers are
        // there for the tests to read.
        car =
            world.addCar([](Vexa_CarControllerV3& c) { c.audioType = AudioType::ThreeSource; }).car;
        world.rt.assemble([&] { sounds = &car->sceneObject().addComponent<Vexa_CarSounds>(); });
        Vexa_CarSounds::registerSynthSounds(feed);
    }
    // Brings the feed up to date, mixes one block of 512 frames in two channels, which is 1024
    // floats, and returns the largest absolute sample. A result of 0 means complete silence.
    float loudness() {
        feed.sync();
        std::vector<float> out(2 * 512);
        mixer.mix(out.data(), 512);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::abs(s));
        return peak;
    }

    vehicle_test::CarWorld world;
    Vexa_CarControllerV3* car = nullptr;
    Vexa_CarSounds* sounds = nullptr;
    engine::Mixer mixer{Vexa_CarSounds::sampleRate};
    // The feed works on the world's audio system and on the mixer, so both must be declared above
    // it: members are built in this order and destroyed in reverse.
    engine::MixerFeed feed{world.rt.service<engine::AudioSystem>(), mixer};
};

TEST_F(CarSoundsOnACar, EngineLayersFollowTheCarAndTheStartSoundRemovesItself) {
    world.runFrames(1);
    EXPECT_NE(world.rt.find("Engine Start AudioSource"), nullptr);
    // A missing layer ends the test here, before the lines below dereference it.
    for (const auto& layer : sounds->layers) ASSERT_TRUE(layer);
    car->gasInput = 1;
    world.runSeconds(2.5);
    EXPECT_EQ(world.rt.find("Engine Start AudioSource"), nullptr);
    EXPECT_FLOAT_EQ(sounds->layers[0]->pitch, car->engineSoundPitch);
    float sum = 0;
    for (const auto& layer : sounds->layers) sum += layer->volume;
    // The layers only share out the engine volume, so their sum must equal it, or the minimum when
    // the controller asks for less.
    EXPECT_NEAR(sum, std::max(car->engineSoundVolume, car->minEngineSoundVolume), 1e-5);
    EXPECT_GT(loudness(), 0.05f);
    world.rt.service<engine::AudioSystem>().setPaused(true);
    // Exactly zero: a pause must mute the mix completely, not just make it quiet.
    EXPECT_EQ(loudness(), 0.0f);
}

TEST_F(CarSoundsOnACar, AGearChangeClicksOnceOnASourceThatGoesAwayWhenDone) {
    car->gasInput = 1;
    ASSERT_TRUE(world.runUntil([&] { return car->currentGear == 1; }, 10));
    // The extra frame lets the sounds see the new gear, whichever of the two components was
    // updated first.
    world.runFrames(1);
    EXPECT_NE(world.rt.find("Gear Shifting AudioSource"), nullptr);
    world.runSeconds(0.5);
    EXPECT_EQ(world.rt.find("Gear Shifting AudioSource"), nullptr);
}

// The shipped settings name the wind, brake and crash clips; these worlds do too.
void nameTheCarSounds(game::Vexa_Settings& s) {
    s.windClip = "Wind";
    s.brakeClip = "Brake Squeal";
    s.crashClips = {"Crash"};
}

TEST(CarSoundsRecorded, EnginePitchRisesWithRpmAndThePauseSilencesEverything) {
    vehicle_test::CarWorld world;
    Vexa_CarControllerV3* car = world.addCar().car;
    world.rt.assemble([&] { car->sceneObject().addComponent<Vexa_CarSounds>(); });
    engine::AudioCapture capture(world.rt.service<engine::AudioSystem>());
    // Captures after each single frame, so recorded time equals simulated time. The measuring
    // windows further down depend on that.
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * vehicle_test::CarWorld::fps); ++i) {
            world.runFrames(1);
            capture.afterFrame(1 / vehicle_test::CarWorld::fps);
        }
    };
    car->handbrakeInput = 1;  // the clutch stays open: the engine revs freely
    run(2.0);                 // the start sound ends, the engine idles
    const float idleRpm = car->engineRPM;
    car->gasInput = 1;
    run(2.0);
    const float revvedRpm = car->engineRPM;
    // The recording is 4 s long by now: idling from 0 to 2, revving from 2 to 4. The pause fills 4
    // to 4.5, and sound returns from 4.5 to 5.
    engine::AudioListener::setPause(true);
    run(0.5);
    engine::AudioListener::setPause(false);
    run(0.5);

    test::TempDirectory dir;
    std::string error;
    ASSERT_TRUE(capture.writeWav(dir.path() / "engine.wav", error)) << error;
    const auto wav = engine::WavFile::read(dir.path() / "engine.wav", error);
    ASSERT_TRUE(wav) << error;
    const test::SoundMeasure sound(wav->samples, wav->sampleRate);
    // The low layer's firing tone at the pitch the controller asks for at that engine speed.
    const auto expectedHz = [&](float rpm) {
        // Pitch multiplies the layer's base frequency. At 3500 rpm the share is 0.5, so the tone
        // is the base times the mean of the lowest and highest pitch.
        return game::CarSoundClips::engineLayerHz[0] *
               engine::math::lerp(car->minEngineSoundPitch, car->maxEngineSoundPitch, rpm / 7000);
    };
    // Each window is the last half second of its phase, when the engine speed is closest to the
    // rpm noted at the end of that phase.
    const double idleHz = sound.peakFrequency(1.5, 2.0, 30, 130);
    const double revvedHz = sound.peakFrequency(3.5, 4.0, 30, 130);
    EXPECT_NEAR(idleHz, expectedHz(idleRpm), 3);
    EXPECT_NEAR(revvedHz, expectedHz(revvedRpm), 3);
    EXPECT_GT(revvedHz, idleHz * 1.5) << idleRpm << " rpm, then " << revvedRpm << " rpm";

    // The windows open 0.05 s after each switch, so sound right at the edge does not disturb the
    // measurement.
    EXPECT_EQ(sound.rms(4.05, 4.5), 0.0) << "paused";
    EXPECT_GT(sound.rms(4.55, 5.0), 0.05) << "playing again";
}

// A car whose settings name the wind, brake and crash clips. The two frames in SetUp let the
// sounds create their sources, which the tests check at once.
class CarSoundsOfTheRoad : public ::testing::Test {
protected:
    void SetUp() override {
        car = world.addCar().car;
        world.rt.assemble([&] { sounds = &car->sceneObject().addComponent<Vexa_CarSounds>(); });
        world.runFrames(2);
    }
    vehicle_test::CarWorld world{nameTheCarSounds};
    Vexa_CarControllerV3* car = nullptr;
    Vexa_CarSounds* sounds = nullptr;
};

TEST_F(CarSoundsOfTheRoad, TheWindRisesWithSpeed) {
    ASSERT_TRUE(sounds->windSource);
    // At rest the source exists but is mute.
    EXPECT_EQ(sounds->windSource->volume, 0.0f);
    car->gasInput = 1;
    // The waits end at a speed and not at a time, so the car's acceleration does not matter. From
    // 30 to 70 the speed grows 2.33 times; asking for 1.8 times the volume leaves room for
    // overshoot past 30.
    ASSERT_TRUE(world.runUntil([&] { return car->speed > 30; }, 10));
    const float slower = sounds->windSource->volume;
    ASSERT_TRUE(world.runUntil([&] { return car->speed > 70; }, 20));
    EXPECT_GT(slower, 0.0f);
    EXPECT_GT(sounds->windSource->volume, slower * 1.8f);
    EXPECT_LE(sounds->windSource->volume, world.settings().maxWindSoundVolume);
    // A volume alone does not show that anything is playing.
    EXPECT_TRUE(sounds->windSource->isPlaying());
}

TEST_F(CarSoundsOfTheRoad, TheBrakesSquealOnlyWhenPressedHardAtSpeed) {
    ASSERT_TRUE(sounds->brakeSource);
    car->gasInput = 1;
    ASSERT_TRUE(world.runUntil([&] { return car->speed > 60; }, 20));
    // The gas is released so that only the brake pedal differs between the two checks.
    car->gasInput = 0;
    car->brakeInput = 0.3f;  // a gentle slowing
    world.runFrames(3);
    EXPECT_EQ(sounds->brakeSource->volume, 0.0f);
    car->brakeInput = 1;
    world.runFrames(3);
    EXPECT_GT(sounds->brakeSource->volume, 0.5f * world.settings().maxBrakeSoundVolume);
    // The pedal is still fully pressed here, so it is the falling speed alone that ends the
    // squeal.
    ASSERT_TRUE(world.runUntil([&] { return car->speed < 5; }, 10));
    EXPECT_EQ(sounds->brakeSource->volume, 0.0f);
}

struct CrashCase {
    const char* name;
    float speed;  // m/s towards the wall
    bool heard;
};

class CarCrashSound : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CarCrashSound, AContactAtTheCollisionThresholdOrAboveCrashes) {
    vehicle_test::CarWorld world(nameTheCarSounds);
    vehicle_test::TestCar made = world.addCar();
    world.rt.assemble([&] {
        made.car->sceneObject().addComponent<Vexa_CarSounds>();
        // The wall is 1 thick and centred at z = 5, so its near face is at 4.5, across the path of
        // a car sent along +z. Being 2 high and centred at y = 1, it stands on the ground.
        engine::SceneObject& wall = engine::SceneObject::create("Wall");
        wall.transform().setPosition({0, 1, 5});
        wall.addComponent<engine::BoxCollider>().setSize({10, 2, 1});
    });
    world.runFrames(2);
    // The speed is set on the body itself, so the impact does not depend on engine or gears.
    made.body->setVelocity({0, 0, GetParam().speed});
    float loudest = 0;
    // The crash source may be gone again before two seconds are over, so every frame is checked
    // and the loudest value kept.
    for (int i = 0; i < 120; ++i) {
        world.runFrames(1);
        if (engine::SceneObject* crash = world.rt.find(Vexa_CarSounds::crashSourceName))
            loudest = std::max(loudest, crash->getComponent<engine::AudioSource>()->volume);
    }
    // A nudge must leave the initial 0 untouched, which means that no crash source with any volume
    // was seen in any frame.
    if (!GetParam().heard) {
        EXPECT_EQ(loudest, 0.0f);
        return;
    }
    EXPECT_GE(loudest, 0.4f * world.settings().maxCrashSoundVolume);
    EXPECT_LE(loudest, world.settings().maxCrashSoundVolume);
}

INSTANTIATE_TEST_SUITE_P(CarSounds, CarCrashSound,
                         ::testing::Values(CrashCase{"Nudge", 2, false},
                                           CrashCase{"Crash", 12, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CarSounds, TheSkidClipOfTheGroundPlaysAsTyreNoise) {
    engine::Runtime rt;
    engine::AudioSource* source = nullptr;
    // No car is needed: a bare looping source is enough to show that the clip's name leads to a
    // sound.
    rt.assemble([&] {
        source = &engine::SceneObject::create("wheel").addComponent<engine::AudioSource>();
    });
    source->clip = engine::AudioClip::synthesised("asphalt", "skid", 1);
    source->loop = true;
    source->play();
    engine::Mixer mixer(Vexa_CarSounds::sampleRate);
    engine::MixerFeed feed(rt.service<engine::AudioSystem>(), mixer);
    std::vector<float> out(2 * 256);
    rt.frame(1.0 / 60);
    feed.sync();
    mixer.mix(out.data(), 256);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);  // nothing set for "skid" yet
    Vexa_CarSounds::registerSynthSounds(feed);
    // Played again, because the first start came when nothing was registered for this clip.
    source->play();
    rt.frame(1.0 / 60);
    feed.sync();
    mixer.mix(out.data(), 256);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.05f);
}

}  // namespace
