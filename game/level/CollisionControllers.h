#pragma once
// Connects touches in a level to designer-bound calls. When something enters this object's
// trigger (isTriggered) or starts touching its collider (not isTriggered), every entry of
// TagstoCheck is compared with the other object's tag, exactly: a match fires every event of
// EventsOnCollision, a miss every event of EventsOnNoCollision, so n tags fire n batches.
// A bound call that throws ends the whole pass; the dispatcher around the physics callback
// logs it, and the next touch starts afresh.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/core/Template.h"

namespace game {

class CollisionControllers : public engine::Behaviour {
public:
    std::vector<std::string> TagstoCheck;  // may repeat a tag
    bool isTriggered = false;
    std::vector<engine::DesignerEvent> EventsOnCollision;
    std::vector<engine::DesignerEvent> EventsOnNoCollision;

    void onTriggerEntry(engine::Collider& other) override;
    void onContactStart(const engine::Collision& contact) override;

    // Removes this object at the end of the frame; the rest of the pass still runs.
    void SelfDestroy();
    // A copy of `Inst` at this object's world position and rotation, with no parent.
    void InstantiateObject(const engine::Template& Inst);

private:
    void tagPass(const engine::SceneObject& other);
};

}  // namespace game
