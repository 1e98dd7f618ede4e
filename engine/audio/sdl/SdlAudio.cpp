/*
 * Hands the mixer to the feed and the device, which both keep its address.
 */
#include "engine/audio/sdl/SdlAudio.h"

namespace engine {

SdlAudio::SdlAudio(AudioSystem& system, int sampleRate)
    : mixer_(sampleRate), feed_(system, mixer_), device_(mixer_) {}

}  // namespace engine
