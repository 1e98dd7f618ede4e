#pragma once
// The ad test panel: one operation per test button, each through the test ad manager. With no
// manager in the run, a press logs a warning and does nothing.
#include "engine/core/Component.h"

namespace game {

class testingads : public engine::Behaviour {
public:
    // Out of line, so whatever makes one links this file and the operations it registers.
    ~testingads() override;

    void showvideoadd();
    void showfullscreenadd();
    void showbaner();
    void hidebaner();
};

}  // namespace game
