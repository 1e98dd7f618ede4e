#pragma once
// The null mixer: keeps the playback clocks of the enabled audio sources, holds them all while
// the global pause is on, and removes one-shot sources whose sound has ended. A windowed
// backend mixes the same sources into the sound device.
#include <vector>

#include "engine/core/RuntimeService.h"

namespace engine {

class AudioSource;
class Runtime;

class AudioSystem : public RuntimeService {
public:
    explicit AudioSystem(Runtime& runtime);

    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1

    // Enabled sources, in the order they were enabled.
    const std::vector<AudioSource*>& sources() const { return sources_; }
    void add(AudioSource& source);
    void remove(AudioSource& source);

    // Step 8: the frame's updates may have started or stopped sounds; now the clock moves.
    void afterLateUpdate() override;

private:
    Runtime* runtime_;
    double lastClock_;  // s: the runtime's unscaled time at the last advance
    std::vector<AudioSource*> sources_;
    bool paused_ = false;
    float volume_ = 1;
};

}  // namespace engine
