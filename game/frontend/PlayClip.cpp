#include "game/frontend/PlayClip.h"

#include "engine/core/Bindings.h"

namespace game {

// What content may bind to.
const engine::BindableOperations<PlayClip> bindings{{"PressedSound", &PlayClip::PressedSound}};

void PlayClip::onStart() {
    audio = getComponent<engine::AudioSource>();
}

void PlayClip::PressedSound() {
    audio->playOneShot(clip);
}

}  // namespace game
