#pragma once
// The global audio pause and volume of the current runtime: pausing silences and holds every
// audio source; sources keep reporting that they play.
namespace engine {

class AudioListener {
public:
    static bool paused();
    static void setPause(bool paused);
    static float volume();
    static void setVolume(float volume);  // 0..1
};

}  // namespace engine
