/*
 * Keeps the music source, its pair of controls and the stored setting in step: start reads the
 * store, a press writes it, and both go through play().
 */
#include "game/frontend/Music.h"

#include "engine/core/Bindings.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"

namespace game {

// What content may bind to.
const engine::BindableOperations<Music> bindings{{"audioStatus", &Music::audioStatus},
                                                 {"AudioController", &Music::AudioController}};

void Music::onStart() {
    audioStatus();
}

void Music::audioStatus() {
    // Only a stored 1 plays; other numbers count as off, and an unset key takes
    // keys::DefaultMusic.
    play(engine::ProgressStore::current().getInt(keys::Music, keys::DefaultMusic) == 1);
}

void Music::AudioController(bool _isOn) {
    play(!_isOn);
    engine::ProgressStore::current().setInt(keys::Music, _isOn ? 0 : 1);
}

void Music::play(bool on) {
    if (on) {
        audiosource->play();
    } else {
        audiosource->stop();
    }
    MusicOn->setActive(on);
    MusicOff->setActive(!on);
}

}  // namespace game
