/*
 * Forwards each static call to the AudioSystem service of whichever runtime is current, so it
 * holds no state and needs a current runtime on every call.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

bool AudioListener::paused() {
    return Runtime::current().service<AudioSystem>().paused();
}
void AudioListener::setPause(bool paused) {
    Runtime::current().service<AudioSystem>().setPaused(paused);
}
float AudioListener::volume() {
    return Runtime::current().service<AudioSystem>().volume();
}
void AudioListener::setVolume(float volume) {
    Runtime::current().service<AudioSystem>().setVolume(volume);
}

}  // namespace engine
