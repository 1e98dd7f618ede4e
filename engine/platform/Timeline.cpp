/*
 * Moves a playhead forward each frame and calls the cues it reaches, in time order. nextCue_ is
 * the index of the next cue to fire in the current pass, so it has to be kept in step with time_
 * whenever the playhead or the cue list changes. onUpdate fires what is due and, at the end,
 * wraps, holds or stops.
 */
#include "engine/platform/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void Timeline::play() {
    if (state_ == State::Stopped) {
        time_ = 0;
        nextCue_ = 0;
        holding_ = false;
    }
    state_ = State::Playing;
}

void Timeline::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void Timeline::stop() {
    state_ = State::Stopped;
    time_ = 0;
    nextCue_ = 0;
    holding_ = false;
}

void Timeline::setTime(double seconds) {
    // NaN and infinity become 0, and a negative duration counts as 0 because clamp needs its low
    // bound not above its high one.
    time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, std::max(duration, 0.0));
    nextCue_ = 0;
    holding_ = false;
    skipCuesBefore(time_);
}

void Timeline::addCue(double seconds, std::function<void()> call) {
    // upper_bound places a cue after those of equal time, so they fire in the order they were
    // added.
    auto at = std::upper_bound(cues_.begin(), cues_.end(), seconds,
                               [](double t, const Cue& c) { return t < c.time; });
    // With time_ at 3, cues at 1 and 5 and nextCue_ at 1, a cue at 2 gets index 1; the time test
    // below moves nextCue_ to 2, so the cue at 5 is next.
    const auto index = static_cast<std::size_t>(at - cues_.begin());
    cues_.insert(at, {seconds, std::move(call)});
    // A cue added behind the playhead counts as passed in this pass.
    if (index < nextCue_ || (state_ != State::Stopped && seconds < time_)) ++nextCue_;
}

void Timeline::onEnable() {
    if (playOnCreate) play();
}

void Timeline::onUpdate() {
    if (state_ != State::Playing || holding_) return;
    time_ += Time::deltaTime();
    if (time_ < duration) {
        fireCuesUpTo(time_);
        return;
    }
    fireCuesUpTo(duration);
    if (wrapMode == WrapMode::Loop && duration > 0) {
        // With a duration of 2 and time_ at 2.2, the cues up to 2 have just fired; the new pass
        // starts at 0.2 and fires its cues up to there.
        time_ = std::fmod(time_, duration);
        nextCue_ = 0;
        fireCuesUpTo(time_);
        return;
    }
    if (wrapMode == WrapMode::Hold) {
        time_ = duration;
        holding_ = true;
    } else {
        stop();
    }
    // Fired after the state is settled, so a handler that calls play() after a stop starts from 0.
    finished.fire();
}

void Timeline::fireCuesUpTo(double seconds) {
    // The index moves first, so a cue that throws is not fired again next frame.
    while (nextCue_ < cues_.size() && cues_[nextCue_].time <= seconds) {
        // Copied, because the call may add a cue and so reallocate cues_ while it runs.
        const std::function<void()> call = cues_[nextCue_++].call;
        if (call) call();
    }
}

// Strictly less: a cue exactly at the new time still fires, as fireCuesUpTo includes equal times.
void Timeline::skipCuesBefore(double seconds) {
    while (nextCue_ < cues_.size() && cues_[nextCue_].time < seconds) ++nextCue_;
}

}  // namespace engine
