#include "game/progress/CloseButton.h"

namespace game {

void CloseButton::onEnable() {
    callLater("Activate", revealDelay, [this] { Activate(); });
}

void CloseButton::Activate() {
    Ref->setActive(true);
}

}  // namespace game
