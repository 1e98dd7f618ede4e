/*
 * Applies the stored sound setting to the engine's global pause and the two controls at start; a
 * press then updates pause, store and controls together.
 */
#include "game/frontend/Sound.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Bindings.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"

namespace game {

engine::Ref<Sound> Sound::instance;

// What content may bind to.
const engine::BindableOperations<Sound> bindings{{"audioStatus", &Sound::audioStatus},
                                                 {"AudioController", &Sound::AudioController}};

void Sound::onStart() {
    instance = this;
    audioStatus();
}

void Sound::audioStatus() {
    const bool soundOn =
        engine::ProgressStore::current().getInt(keys::Audio, keys::DefaultAudio) == 1;
    engine::AudioListener::setPause(!soundOn);
    show(soundOn);
}

void Sound::AudioController(bool _isOn) {
    // _isOn is the state before the press, so it serves unchanged as the pause flag: true pauses
    // and stores 0.
    engine::AudioListener::setPause(_isOn);
    engine::ProgressStore::current().setInt(keys::Audio, _isOn ? 0 : 1);
    show(!_isOn);
}

void Sound::show(bool soundOn) {
    SoundOn->setActive(soundOn);
    SoundOff->setActive(!soundOn);
}

}  // namespace game
