/*
 * Registers Close by name during static initialisation, so a button binding can find it.
 */
#include "game/level/ClosePanel.h"

#include "engine/core/Bindings.h"

namespace game {

const engine::BindableOperations<ClosePanel> bindings{{"Close", &ClosePanel::Close}};

ClosePanel::~ClosePanel() = default;

void ClosePanel::Close() {
    panel->setActive(false);
}

}  // namespace game
