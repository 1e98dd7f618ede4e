#pragma once
// A click sound for a control: each press plays the clip once on the audio source of this
// component's object, over any click still sounding.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PlayClip : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> clip;

    void onStart() override;
    void PressedSound();

private:
    engine::Ref<engine::AudioSource> audio;  // found at start
};

}  // namespace game
