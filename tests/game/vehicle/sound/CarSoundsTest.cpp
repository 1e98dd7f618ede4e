#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MixerFeed.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/sound/Vexa_CarSounds.h"
#include "tests/game/vehicle/CarFixture.h"

using game::Vexa_CarControllerV3;
using game::Vexa_CarSounds;
using AudioType = Vexa_CarControllerV3::AudioType;

namespace {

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
        car =
            world.addCar([](Vexa_CarControllerV3& c) { c.audioType = AudioType::ThreeSource; }).car;
        world.rt.assemble([&] { sounds = &car->sceneObject().addComponent<Vexa_CarSounds>(); });
        Vexa_CarSounds::registerSynthSounds(feed);
    }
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
    engine::MixerFeed feed{world.rt.service<engine::AudioSystem>(), mixer};
};

TEST_F(CarSoundsOnACar, EngineLayersFollowTheCarAndTheStartSoundRemovesItself) {
    world.runFrames(1);
    EXPECT_NE(world.rt.find("Engine Start AudioSource"), nullptr);
    for (const auto& layer : sounds->layers) ASSERT_TRUE(layer);
    car->gasInput = 1;
    world.runSeconds(2.5);
    EXPECT_EQ(world.rt.find("Engine Start AudioSource"), nullptr);
    EXPECT_FLOAT_EQ(sounds->layers[0]->pitch, car->engineSoundPitch);
    float sum = 0;
    for (const auto& layer : sounds->layers) sum += layer->volume;
    EXPECT_NEAR(sum, std::max(car->engineSoundVolume, car->minEngineSoundVolume), 1e-5);
    EXPECT_GT(loudness(), 0.05f);
    world.rt.service<engine::AudioSystem>().setPaused(true);
    EXPECT_EQ(loudness(), 0.0f);
}

TEST_F(CarSoundsOnACar, AGearChangeClicksOnceOnASourceThatGoesAwayWhenDone) {
    car->gasInput = 1;
    ASSERT_TRUE(world.runUntil([&] { return car->currentGear == 1; }, 10));
    world.runFrames(1);
    EXPECT_NE(world.rt.find("Gear Shifting AudioSource"), nullptr);
    world.runSeconds(0.5);
    EXPECT_EQ(world.rt.find("Gear Shifting AudioSource"), nullptr);
}

TEST(CarSounds, TheSkidClipOfTheGroundPlaysAsTyreNoise) {
    engine::Runtime rt;
    engine::AudioSource* source = nullptr;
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
    source->play();
    rt.frame(1.0 / 60);
    feed.sync();
    mixer.mix(out.data(), 256);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.05f);
}

}  // namespace
