#pragma once
// Sound for a windowed run: the runtime's audio sources fed into a mixer that an SDL audio
// device plays. Call sync() once after every frame. Without a device it stays silent and the
// game runs as on the null backend.
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerFeed.h"
#include "engine/audio/sdl/SdlAudioDevice.h"

namespace engine {

class AudioSystem;

class SdlAudio {
public:
    explicit SdlAudio(AudioSystem& system, int sampleRate = 44100);

    bool open() { return device_.open(); }  // false: no device, see error()
    const std::string& error() const { return device_.error(); }
    void sync() { feed_.sync(); }
    MixerFeed& feed() { return feed_; }
    Mixer& mixer() { return mixer_; }

private:
    Mixer mixer_;
    MixerFeed feed_;
    SdlAudioDevice device_;  // last: closes (stops calling the mixer) before the rest goes
};

}  // namespace engine
