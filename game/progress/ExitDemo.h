#pragma once
// Ends the app, without asking, in any frame in which the escape key (a phone's back key) is
// held down, whatever panel is open.
#include "engine/core/Component.h"

namespace game {

class ExitDemo : public engine::Behaviour {
public:
    void onUpdate() override;
};

}  // namespace game
