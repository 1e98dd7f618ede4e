/*
 * Passes the movement of each drag event to the active player camera, if there is one, and keeps
 * isPressing set until the drag ends.
 */
#include "game/vehicle/controls/Vexa_UIDrag.h"

#include "engine/ui/PointerEvent.h"
#include "game/vehicle/camera/Vexa_Camera.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {

void Vexa_UIDrag::onDrag(const engine::PointerEvent& event) {
    isPressing = true;
    if (Vexa_Camera* camera = Vexa_SceneManager::Instance()->activePlayerCamera.tryGet())
        camera->OnDrag(event.delta);
}

void Vexa_UIDrag::onEndDrag(const engine::PointerEvent& /*event*/) {
    isPressing = false;
}

}  // namespace game
