#pragma once
// The music switch: plays or stops its own music source (the global pause belongs to the sound
// switch, so music switched on under a paused listener plays silently). Its state is the
// store's "music" (1 on, 0 off), applied when the switch starts.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class Music : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audiosource;  // the music
    engine::Ref<engine::SceneObject> MusicOn;      // the control shown while music is on
    engine::Ref<engine::SceneObject> MusicOff;     // the control shown while it is off

    void onStart() override;

    void audioStatus();
    // True switches the music off: the control shown in the on state passes true.
    void AudioController(bool _isOn);

private:
    void play(bool on);
};

}  // namespace game
