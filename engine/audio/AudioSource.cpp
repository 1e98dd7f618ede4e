/*
 * Keeps the playback state of one source: a main clip with its own clock, plus a list of one-shots
 * with a clock each. Enabling registers the source with the AudioSystem, whose advance calls move
 * those clocks and end finished sounds. The start counters only grow, so an observer can tell a
 * restart from continued playback.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

std::uint64_t AudioSource::frameNow() const {
    return sceneObject().runtime().frameCount();
}

void AudioSource::play() {
    // Not yet created is fine (an assembly still running): it registers when enabled.
    if (!enabled() || !sceneObject().activeInHierarchy()) {
        Log::warning("audio source on " + name() + " is disabled or inactive; it does not play");
        return;
    }
    requested_ = true;
    ++playsStarted_;
    paused_ = false;
    // Without a clip the request still counts but nothing plays, so done() can be true at once.
    playing_ = clip != nullptr;
    time_ = 0;
    startFrame_ = frameNow();
}

// requested_ stays set, so a source stopped after a playback counts as done.
void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::pause() {
    // A silent source is not marked paused, which would otherwise keep done() false.
    if (isPlaying()) paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!enabled() || !sceneObject().activeInHierarchy()) {
        Log::warning("audio source on " + name() + " is disabled or inactive; it does not play");
        return;
    }
    // paused_ is left alone: a one-shot added to a paused source waits until unPause() or play().
    requested_ = true;
    ++oneShotsStarted_;
    oneShots_.push_back({std::move(oneShot), volumeScale, 0.0, frameNow()});
}

void AudioSource::setTime(double seconds) {
    const double length = clip ? clip->length() : 0.0;
    time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, length);
}

void AudioSource::advance(double seconds, std::uint64_t frame) {
    if (paused_) return;
    // The magnitude is used, so pitch −2 for 0.5 s moves the clock forward by 1 s of clip.
    const double played = seconds * std::fabs(pitch);
    if (playing_ && !clip) playing_ = false;  // the clip was taken away while it played
    if (playing_ && startFrame_ != frame) {
        time_ += played;
        const double length = clip->length();
        if (time_ >= length) {
            if (loop && length > 0.0) {
                // Keeps the overshoot so loops stay in time: 2.5 s into a 2 s clip becomes 0.5 s.
                // The length test before it prevents fmod by zero.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (Voice& v : oneShots_) {
        if (v.startFrame != frame) v.time += played;
    }
    // A zero-length one-shot goes at the first advance, even in its starting frame.
    std::erase_if(oneShots_, [](const Voice& v) { return v.time >= v.clip->length(); });
}

AudioSource& AudioSource::playClipAndDestroy(std::shared_ptr<AudioClip> clip, Vector3 position,
                                             float volume, std::string name) {
    SceneObject& object = SceneObject::create(std::move(name));
    object.transform().setPosition(position);
    auto& source = object.addComponent<AudioSource>();
    source.clip = std::move(clip);
    source.volume = volume;
    source.destroyWhenDone = true;
    source.play();
    return source;
}

void AudioSource::onEnable() {
    sceneObject().runtime().service<AudioSystem>().add(*this);
    if (playOnCreate) play();
}

void AudioSource::onDisable() {
    stop();
    // Looks the service up without requiring it, so disabling also works when there is no
    // AudioSystem.
    if (auto* system = sceneObject().runtime().findService<AudioSystem>()) system->remove(*this);
}

}  // namespace engine
