#pragma once
// Fires onClick when a pointer that went down on it comes up over it, while interactable.
#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    DesignerEvent onClick;

    // A pointer is down on it now (the renderer tints a held button).
    bool held() const { return heldPointers_ > 0; }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;
    void onDisable() override;

private:
    int heldPointers_ = 0;
};

}  // namespace engine
