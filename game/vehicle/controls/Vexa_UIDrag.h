#pragma once
// The screen area where dragging orbits the chase camera: drags are handed to the registry's
// active player camera.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace game {

class Vexa_UIDrag : public engine::Behaviour, public engine::PointerHandler {
public:
    bool isPressing = false;

    void onDrag(const engine::PointerEvent& event) override;
    void onEndDrag(const engine::PointerEvent& event) override;
};

}  // namespace game
