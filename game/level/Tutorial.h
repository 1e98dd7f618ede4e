#pragma once
// The first-run tutorial: in the first level started while the store has no "tutorial" key,
// it shows its overlay, stops a sound and holds the game (time scale 0) until the overlay is
// tapped (tapToStart), which releases time and plays the sound again.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class Tutorial : public engine::Behaviour {
public:
    // Out of line, so whatever makes one links this file and the operations it registers.
    ~Tutorial() override;

    static engine::Ref<Tutorial> instance;  // set at start

    engine::Ref<engine::AudioSource> audio;
    engine::Ref<engine::SceneObject> tutorial_button;  // the overlay; its tap area calls tapToStart

    void onStart() override;

    void tutorialShow();
    // Bound to the overlay's tap area.
    void tapToStart();
};

}  // namespace game
