#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/core/Runtime.h"

namespace {

// SDL's dummy driver takes the mixer's output like a device would, without a sound card.
TEST(SdlAudio, OpensOnTheDummyDriverAndClosesCleanlyWhilePlaying) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Runtime rt;
    engine::AudioSource* source = nullptr;
    rt.assemble(
        [&] { source = &engine::SceneObject::create("car").addComponent<engine::AudioSource>(); });
    source->clip = engine::AudioClip::fromSamples("hum", std::vector<float>(441, 0.5f), 44100);
    source->loop = true;
    source->play();
    {
        engine::SdlAudio audio(rt.service<engine::AudioSystem>());
        ASSERT_TRUE(audio.open()) << audio.error();
        rt.frame(1.0 / 60);
        audio.sync();
        EXPECT_EQ(audio.mixer().voiceCount(), 1);
        SDL_Delay(50);  // the device thread mixes meanwhile
    }
    SDL_Quit();
}

}  // namespace
