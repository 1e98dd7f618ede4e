/*
 * Keeps one record per audio source and turns the difference between it and the source's present
 * state into mixer calls. sync() sends the global state, runs the system's sources through
 * syncSource(), then drops the records of sources it did not meet. A record holds the voice id and
 * the play and one-shot counts already dealt with, so the next sync() can tell what is new.
 */
#include "engine/audio/MixerFeed.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

MixerFeed::MixerFeed(AudioSystem& system, Mixer& mixer) : system_(&system), mixer_(&mixer) {}

MixerFeed::~MixerFeed() {
    for (const auto& [source, tracked] : voices_)
        if (tracked.voice) mixer_->remove(tracked.voice);
}

void MixerFeed::setSynthSound(const std::string& synth, std::shared_ptr<const AudioClip> sound) {
    synthSounds_[synth] = std::move(sound);
}

std::shared_ptr<const AudioClip> MixerFeed::sound(const std::shared_ptr<AudioClip>& clip) const {
    if (clip->samples().empty()) {
        auto it = synthSounds_.find(clip->synth());
        if (it != synthSounds_.end() && it->second) return it->second;
    }
    return clip;
}

void MixerFeed::syncSource(AudioSource& source, Tracked& tracked) {
    const bool sounding = source.clip && source.isPlaying() && !source.isPaused() &&
                          source.time() < source.clip->length() + 1e-9;
    const bool restarted = source.playsStarted() != tracked.plays;
    if (tracked.voice && (source.clip != tracked.clip || restarted || !sounding)) {
        // Mixer has no call to swap a voice's clip, so a new clip or a new play() takes a new
        // voice.
        mixer_->remove(tracked.voice);
        tracked.voice = 0;
    }
    tracked.plays = source.playsStarted();
    // The source's clip plays only between a play() and its end; one-shots alone leave the
    // clip silent.
    if (!tracked.voice && sounding && (restarted || source.loop)) {
        tracked.clip = source.clip;
        tracked.voice = mixer_->add(sound(source.clip), 1, source.pitch, source.loop);
        mixer_->play(tracked.voice);
    }
    const float volume = source.mute ? 0.0f : source.volume;
    if (tracked.voice) {
        mixer_->setVolume(tracked.voice, volume);
        mixer_->setPitch(tracked.voice, source.pitch);
        mixer_->setLoop(tracked.voice, source.loop);
    }
    // Capped at the one-shots the source still lists: 7 started, 4 dealt with and 2 listed gives
    // 2. The loop takes them from the end of the list.
    const auto fresh = static_cast<int>(
        std::min<std::uint64_t>(source.oneShotsStarted() - tracked.oneShots,
                                static_cast<std::uint64_t>(source.oneShotCount())));
    for (int i = source.oneShotCount() - fresh; i < source.oneShotCount(); ++i)
        mixer_->playOneShot(sound(source.oneShotClip(i)), volume * source.oneShotVolume(i),
                            source.pitch);
    tracked.oneShots = source.oneShotsStarted();
}

void MixerFeed::sync() {
    mixer_->setPaused(system_->paused());
    mixer_->setMasterVolume(system_->volume());
    for (auto& [source, tracked] : voices_) tracked.seen = false;
    for (AudioSource* source : system_->sources()) {
        // A source met for the first time gets a record with zero counts, so plays begun before
        // this call count as new.
        Tracked& tracked = voices_[source];
        tracked.seen = true;
        syncSource(*source, tracked);
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // Only the clip voice goes; one-shots already handed over are not tracked and play to
        // their end.
        if (it->second.voice) mixer_->remove(it->second.voice);
        it = voices_.erase(it);
    }
}

}  // namespace engine
