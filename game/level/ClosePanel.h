#pragma once
// A back button's target: hides a panel that no key of the level controller closes (the
// cross-promotion panel).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class ClosePanel : public engine::Behaviour {
public:
    // Out of line, so whatever makes one links this file and the operations it registers.
    ~ClosePanel() override;

    engine::Ref<engine::SceneObject> panel;

    // Bound to the back button.
    void Close();
};

}  // namespace game
