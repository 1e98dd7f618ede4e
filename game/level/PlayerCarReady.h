#pragma once
// A start-of-level event for level content: fires its bound calls once, in the late update of
// the first frame in which the vehicle registry has a player car. The car the chooser activates
// announces itself at the end of its first frame, so what needs the registered car (fitting the
// chosen wheels) binds here rather than to the scene's creation.
#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"

namespace game {

class PlayerCarReady : public engine::Behaviour {
public:
    engine::DesignerEvent OnPlayerCarReady;
    bool fired = false;

    void onLateUpdate() override;
};

}  // namespace game
