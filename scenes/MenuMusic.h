#pragma once
// The start scene's music, synthesised so no sound file is needed: a slow loop of four soft
// chords that joins up without a click.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace scenes {

std::shared_ptr<engine::AudioClip> menuMusic();

}  // namespace scenes
