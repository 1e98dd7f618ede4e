#pragma once
// A designer-placed control's way to end the app.
#include "engine/core/Component.h"

namespace game {

class ApplicationManager : public engine::Behaviour {
public:
    // Out of line, so whatever makes one links this file and the operations it registers.
    ~ApplicationManager() override;

    // Ends the app at once (after the current frame).
    void Quit();
};

}  // namespace game
