#pragma once
// Reveals a control (a panel's close button) some time after its panel opens: every time this
// component's object is enabled it schedules one Activate, 2 s of game time later, so a paused
// game (time scale 0) holds the reveal.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CloseButton : public engine::Behaviour {
public:
    // Out of line, so whatever makes one links this file and the operations it registers.
    ~CloseButton() override;

    static constexpr float revealDelay = 2;  // s of game time

    engine::Ref<engine::SceneObject> Ref;  // designer-set: the object to reveal

    void onEnable() override;
    // Sets Ref active.
    void Activate();
};

}  // namespace game
