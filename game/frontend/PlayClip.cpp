#include "game/frontend/PlayClip.h"

namespace game {

void PlayClip::onStart() {
    audio = getComponent<engine::AudioSource>();
}

void PlayClip::PressedSound() {
    audio->playOneShot(clip);
}

}  // namespace game
