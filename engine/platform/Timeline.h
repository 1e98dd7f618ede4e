#pragma once
// A timed sequence on a scene object (a countdown, an intro): a duration and cues that fire
// when playback reaches their time. It runs on scaled game time during frame updates, so a
// time scale of 0 holds it, and so does disabling it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"

namespace engine {

class Timeline : public Behaviour {
public:
    enum class State { Stopped, Playing, Paused };
    // At the end: stop and rewind, stay on the last moment, or start again.
    enum class WrapMode { None, Hold, Loop };

    double duration = 0;  // s
    WrapMode wrapMode = WrapMode::None;
    bool playOnCreate = false;  // plays each time the timeline is enabled
    DesignerEvent finished;     // playback reached the end (not fired when looping)

    // From a stop, plays from 0; from a pause, resumes where it was.
    void play();
    void pause();
    // Rewinds to 0; the cues fire again on the next play.
    void stop();
    State state() const { return state_; }
    double time() const { return time_; }
    // Moves the playhead; cues before the new time count as passed.
    void setTime(double seconds);
    // `call` fires each time a pass of the playback reaches `seconds`.
    void addCue(double seconds, std::function<void()> call);

    void onEnable() override;
    void onUpdate() override;

private:
    struct Cue {
        double time;
        std::function<void()> call;
    };

    void fireCuesUpTo(double seconds);
    void skipCuesBefore(double seconds);

    State state_ = State::Stopped;
    double time_ = 0;
    std::vector<Cue> cues_;  // ordered by time
    std::size_t nextCue_ = 0;
    bool holding_ = false;  // reached the end in Hold mode
};

}  // namespace engine
