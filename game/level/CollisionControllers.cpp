#include "game/level/CollisionControllers.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace game {

void CollisionControllers::onTriggerEntry(engine::Collider& other) {
    if (isTriggered) tagPass(other.sceneObject());
}

void CollisionControllers::onContactStart(const engine::Collision& contact) {
    if (!isTriggered && contact.sceneObject) tagPass(*contact.sceneObject);
}

void CollisionControllers::tagPass(const engine::SceneObject& other) {
    // Bound calls may edit these lists or the other object while the pass runs: compare with
    // the tag the object had when it touched, and index the lists so an edit cannot leave a
    // dangling iterator.
    const std::string otherTag = other.tag();
    for (std::size_t t = 0; t < TagstoCheck.size(); ++t) {
        std::vector<engine::DesignerEvent>& batch =
            TagstoCheck[t] == otherTag ? EventsOnCollision : EventsOnNoCollision;
        for (std::size_t e = 0; e < batch.size(); ++e) batch[e].fire();
    }
}

void CollisionControllers::SelfDestroy() {
    sceneObject().runtime().destroy(sceneObject());
}

void CollisionControllers::InstantiateObject(const engine::Template& Inst) {
    const engine::Transform& here = transform();
    sceneObject().runtime().instantiate(Inst, here.position(), here.rotation(), nullptr);
}

}  // namespace game
