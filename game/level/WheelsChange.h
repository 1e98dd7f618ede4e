#pragma once
// The wheel buttons: each stores the index of its wheel design under "wheel"; the level fits
// it the next time its wheel choice runs.
#include "engine/core/Component.h"

namespace game {

class WheelsChange : public engine::Behaviour {
public:
    // Out of line, so whatever makes one links this file and the operation it registers.
    ~WheelsChange() override;

    void changewheel(int index);
};

}  // namespace game
