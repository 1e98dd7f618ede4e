#pragma once
// Carries the runtime's audio sources into a Mixer once a frame (after the frame's updates):
// a voice per playing source with its clip, volume, pitch and loop, each new one-shot as a
// mixer one-shot, and the global pause and volume. Sources that stop or go away lose their
// voice. A clip without samples plays the sound set for its synth name, or silence.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"

namespace engine {

class AudioClip;
class AudioSource;
class AudioSystem;

class MixerFeed {
public:
    MixerFeed(AudioSystem& system, Mixer& mixer);
    ~MixerFeed();
    MixerFeed(const MixerFeed&) = delete;
    MixerFeed& operator=(const MixerFeed&) = delete;

    // The sound to play for clips that name `synth` (a looping source loops it).
    void setSynthSound(const std::string& synth, std::shared_ptr<const AudioClip> sound);
    void sync();
    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Tracked {
        Mixer::VoiceId voice = 0;  // 0: no looping/clip voice
        std::shared_ptr<AudioClip> clip;
        std::uint64_t plays = 0;
        std::uint64_t oneShots = 0;
        bool seen = false;
    };

    void syncSource(AudioSource& source, Tracked& tracked);
    std::shared_ptr<const AudioClip> sound(const std::shared_ptr<AudioClip>& clip) const;

    AudioSystem* system_;
    Mixer* mixer_;
    std::map<const AudioSource*, Tracked> voices_;
    std::map<std::string, std::shared_ptr<const AudioClip>> synthSounds_;
};

}  // namespace engine
