#pragma once
// A checkpoint: a trigger that removes its own object (at the end of the frame) when anything
// enters it, whatever its tag, so it reacts once. It takes no part in counting laps.
#include "engine/core/Component.h"

namespace game {

class CheckPointSystem : public engine::Behaviour {
public:
    void onTriggerEntry(engine::Collider& other) override;
};

}  // namespace game
