#pragma once
// The sound switch: the engine's global audio pause silences every source. Its state is the
// store's "audio" (1 on, 0 off), applied when the switch starts in each scene that holds one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class Sound : public engine::Behaviour {
public:
    static engine::Ref<Sound> instance;  // set at start; read by no code

    engine::Ref<engine::SceneObject> SoundOn;   // the control shown while sound is on
    engine::Ref<engine::SceneObject> SoundOff;  // the control shown while it is off

    void onStart() override;

    void audioStatus();
    // True switches the sound off: the control shown in the on state passes true.
    void AudioController(bool _isOn);

private:
    void show(bool soundOn);
};

}  // namespace game
