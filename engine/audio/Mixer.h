#pragma once
// A small software mixer: voices that play clips at their own volume and pitch into an
// interleaved stereo float buffer. Pure computation, so a device callback (another thread) and
// tests drive it the same way; every call takes the lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Mixer {
public:
    using VoiceId = std::uint32_t;
    static constexpr int outputChannels = 2;

    explicit Mixer(int sampleRate = 44100);  // Hz of the output

    int sampleRate() const { return sampleRate_; }

    // A stopped voice for `clip`; play() starts it from the beginning.
    VoiceId add(std::shared_ptr<const AudioClip> clip, float volume = 1, float pitch = 1,
                bool loop = false);
    // Plays `clip` once; the voice removes itself when the sound ends.
    VoiceId playOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1, float pitch = 1);
    void remove(VoiceId id);

    void play(VoiceId id);
    void stop(VoiceId id);                     // back to the beginning, silent
    void setVolume(VoiceId id, float volume);  // 0..1
    void setPitch(VoiceId id, float pitch);    // playback speed; 0 or less holds the voice
    void setLoop(VoiceId id, bool loop);

    bool contains(VoiceId id) const;
    bool playing(VoiceId id) const;
    int voiceCount() const;

    // Pause silences every voice and holds its place.
    void setPaused(bool paused);
    bool paused() const;
    void setMasterVolume(float volume);  // 0..1

    // Overwrites `frames` stereo frames of `out` with the sum of the playing voices.
    void mix(float* out, int frames);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        float pitch;
        bool loop;
        bool oneShot;
        bool playing = false;
        double position = 0;  // clip frames from the start
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    // Adds the voice into `out`; false when it reached its end (and does not loop).
    bool mixVoice(Voice& voice, float* out, int frames) const;

    mutable std::mutex mutex_;
    int sampleRate_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
    float masterVolume_ = 1;
};

}  // namespace engine
