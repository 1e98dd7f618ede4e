#pragma once
// Shows the "WRONG WAY" notice while the waypoint follower says the player car faces the wrong
// way (GameManager::carWrongWay), after the frame's updates so it follows the same frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class WrongWayNotice : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> notice;  // not this component's own object

    void onLateUpdate() override;
};

}  // namespace game
