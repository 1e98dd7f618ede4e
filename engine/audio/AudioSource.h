#pragma once
// Plays a clip, and any number of overlapping one-shots, on its scene object. Playback runs on
// the listener's clock (unscaled time, held by the global audio pause), advanced by the
// AudioSystem after the frame's late updates; a sound started in a frame starts counting in
// the next one. Disabling the source stops it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; a clip lasts length / |pitch|
    bool loop = false;
    bool playOnCreate = false;  // plays each time the source is enabled
    bool mute = false;
    float minDistance = 1;    // m: full volume inside
    float maxDistance = 500;  // m: no further fading beyond
    // Destroy the scene object once a requested playback has ended (one-shot sources).
    bool destroyWhenDone = false;

    // Starts `clip` from the beginning. A disabled source, or one on an inactive object, does
    // not play (a warning says so).
    void play();
    // Ends the clip and every one-shot; time returns to 0.
    void stop();
    void pause();
    void unPause();
    // Plays `oneShot` over whatever else sounds, at volume × `volumeScale`.
    void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    // The clip or a one-shot is sounding (also while the global pause silences it).
    bool isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }  // s into the clip
    void setTime(double seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    // A playback was requested and has ended (what destroyWhenDone waits for).
    bool done() const { return requested_ && !paused_ && !isPlaying(); }

    // Counters a mixer compares between frames to see new playbacks: play() calls, one-shots.
    std::uint64_t playsStarted() const { return playsStarted_; }
    std::uint64_t oneShotsStarted() const { return oneShotsStarted_; }
    // The sounding one-shots, oldest first: clip and volume scale.
    const std::shared_ptr<AudioClip>& oneShotClip(int index) const {
        return oneShots_[static_cast<std::size_t>(index)].clip;
    }
    float oneShotVolume(int index) const {
        return oneShots_[static_cast<std::size_t>(index)].volumeScale;
    }

    // A new scene object `name` at `position` that plays `clip` once and then destroys itself.
    static AudioSource& playClipAndDestroy(std::shared_ptr<AudioClip> clip, Vector3 position,
                                           float volume = 1, std::string name = "One shot audio");

    // The AudioSystem: `seconds` of listener time passed at the end of frame `frame`.
    void advance(double seconds, std::uint64_t frame);

    void onEnable() override;
    void onDisable() override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double time;
        std::uint64_t startFrame;
    };

    std::uint64_t frameNow() const;

    bool playing_ = false;
    bool paused_ = false;
    bool requested_ = false;
    double time_ = 0;
    std::uint64_t startFrame_ = 0;
    std::vector<Voice> oneShots_;
    std::uint64_t playsStarted_ = 0;
    std::uint64_t oneShotsStarted_ = 0;
};

}  // namespace engine
