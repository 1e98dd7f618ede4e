/*
 * Starts SDL's audio subsystem and a device whose callback() has the mixer fill each block;
 * close() undoes both in reverse order.
 */
#include "engine/audio/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>

namespace engine {

SdlAudioDevice::SdlAudioDevice(Mixer& mixer) : mixer_(&mixer) {}

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    // Set before the device is opened, so that close() also shuts the subsystem down when opening
    // fails.
    ownsSubsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer_->sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::outputChannels;
    want.samples = 1024;  // about 23 ms at 44.1 kHz: short enough for gear clicks
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The final 0 allows no changes to the format, so SDL converts if needed and callback() can
    // count on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device_) {
        error_ = std::string("no audio device: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so 8192 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::outputChannels);
    device->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
