/*
 * Enabling queues a delayed call that switches the target object on; nothing here switches it off
 * again.
 */
#include "game/progress/CloseButton.h"

#include "engine/core/Bindings.h"

namespace game {

const engine::BindableOperations<CloseButton> bindings{{"Activate", &CloseButton::Activate}};

CloseButton::~CloseButton() = default;

void CloseButton::onEnable() {
    callLater("Activate", revealDelay, [this] { Activate(); });
}

void CloseButton::Activate() {
    Ref->setActive(true);
}

}  // namespace game
