#pragma once
// The sound device: SDL2 audio calling back into a Mixer on its own thread. Without a device
// (no sound card, CI) open() fails with a reason and the game stays on the null backend.
#include <string>

#include <SDL2/SDL_audio.h>

#include "engine/audio/Mixer.h"

namespace engine {

class SdlAudioDevice {
public:
    explicit SdlAudioDevice(Mixer& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output at the mixer's rate, stereo float, and starts it. False (with
    // error() saying why) when there is no device.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }
    const std::string& error() const { return error_; }

private:
    static void callback(void* self, Uint8* stream, int bytes);

    Mixer* mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool ownsSubsystem_ = false;
    std::string error_;
};

}  // namespace engine
