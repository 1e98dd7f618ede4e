/*
 * Removes the whole object, not just this component, on trigger entry.
 */
#include "game/level/CheckPointSystem.h"

#include "engine/core/Runtime.h"

namespace game {

void CheckPointSystem::onTriggerEntry(engine::Collider& /*other*/) {
    sceneObject().runtime().destroy(sceneObject());
}

}  // namespace game
