/*
 * Publishes itself through manage at creation, and at start gives the chosen car's AIVehicle its
 * nextNode.
 */
#include "game/level/AIControl.h"

#include "game/level/AIVehicle.h"
#include "game/level/ChoosePlayerCar.h"

namespace game {

engine::Ref<AIControl> AIControl::manage;

void AIControl::onCreate() {
    manage = this;
}

void AIControl::onStart() {
    // Read in onStart because the chooser sets Instance and CurrentCar in its own onCreate.
    const ChoosePlayerCar& chooser = *ChoosePlayerCar::Instance;
    const int chosen = chooser.chosenIndex();
    if (chosen < 0) return;  // no cars: the chooser has said so
    const engine::Ref<AIVehicle> follower =
        chooser.Cars[static_cast<std::size_t>(chosen)]->getComponent<AIVehicle>();
    follower->nextNode = firstAINode;
}

}  // namespace game
