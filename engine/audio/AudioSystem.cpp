/*
 * Moves the clocks of the registered sources once per frame by the unscaled time since the
 * previous call. It holds plain pointers, so a source must be removed before it goes away.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime)
    : runtime_(&runtime), lastClock_(runtime.unscaledTime()) {}

void AudioSystem::setVolume(float volume) {
    volume_ = math::clamp01(volume);
}

void AudioSystem::add(AudioSource& source) {
    // A source listed twice would be advanced twice per frame and play at double speed.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::afterLateUpdate() {
    // The clock is read in doubles: a float frame delta would drift over a long sound.
    const double seconds = runtime_->unscaledTime() - lastClock_;
    // Updated before the pause check, so time spent paused is dropped instead of arriving as one
    // jump on resuming.
    lastClock_ = runtime_->unscaledTime();
    if (paused_) return;
    const auto frame = runtime_->frameCount();
    for (AudioSource* source : sources_) {
        source->advance(seconds, frame);
        if (source->destroyWhenDone && source->done()) runtime_->destroy(source->sceneObject());
    }
}

}  // namespace engine
