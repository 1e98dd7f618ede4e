#pragma once
// The level controller. For now it holds only the wrong-way flag that the waypoint follower
// writes every frame; the panels, the win and the fail grow around it.
#include "engine/core/Component.h"

namespace game {

class GameManager : public engine::Behaviour {
public:
    // Set while the player car faces against the waypoint it is heading for. Static, so the
    // follower can write it whether or not a level controller exists in the scene.
    static bool carWrongWay;
};

}  // namespace game
