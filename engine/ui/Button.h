#pragma once
// Fires onClick when a pointer that went down on it comes up over it, while interactable.
//
// A button is held while a pointer that went down on it is down. A button that takes slides
// (pedals: gas, brake, steering) is also pressed by a finger that is already down on another
// such button and slides onto it: the press moves over, so the button it came from lets go.
// Sliding onto anything else keeps the press where it is.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    bool takesSlides = false;
    DesignerEvent onClick;
    // Fired with true when the first pointer starts holding the button and with false when the
    // last one lets go (not when the button is switched off).
    DesignerEventOf<bool> onHeldChanged;

    // A pointer holds it now (the renderer draws a held button pressed).
    bool held() const { return !holders_.empty(); }
    bool heldBy(int pointerId) const;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;
    void onPointerEnter(const PointerEvent& event) override;
    void onPointerExit(const PointerEvent& event) override;
    void onDisable() override;
    void onDestroy() override;

private:
    void hold(int pointerId);
    void letGo(int pointerId);
    void forget();  // no longer held: off the runtime's list of held buttons

    std::vector<int> holders_;  // pointer ids
};

}  // namespace engine
