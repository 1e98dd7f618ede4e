#include "game/level/AIVehicle.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector3.h"
#include "game/level/AIControl.h"
#include "game/level/GameManager.h"

namespace game {

void AIVehicle::onUpdate() {
    const int count = static_cast<int>(nodes.size());
    // Past the last waypoint the next lap begins at the first: the index stays in the list.
    if (count > 0) current_Node = engine::math::wrapIndex(current_Node, count);
    keepLapTimes();
    carPreviousNodes = engine::math::clamp(carPreviousNodes, 0, mostPreviousNodes);
    if (count == 0) return;  // nothing to follow

    const engine::Transform& front = frontPoint->transform();
    if (engine::Vector3::distance(front.position(), nodes[current_Node]->transform().position()) <
        nextNodeDistance) {
        current_Node = engine::math::wrapIndex(current_Node + 1, count);
    }
    const float d =
        engine::Quaternion::dot(nodes[current_Node]->transform().rotation(), front.rotation());
    GameManager::carWrongWay = std::fabs(d) < wrongWayDot;
}

void AIVehicle::keepLapTimes() {
    playerCurrentTime += sceneObject().runtime().deltaTime();
    const AIControl* control = AIControl::manage.tryGet();
    if (!control) return;  // a scene without a waypoint path counts no laps

    // A lap counts while wrongNode is the path's first waypoint; getLap holds it until the car
    // heads for another waypoint than the start point, so it counts once per visit.
    if (wrongNode && wrongNode == control->firstAINode && !getLap) {
        ++currentLap;
        playerLastTime = playerCurrentTime;
        if (currentLap == 1 && playerBestTime >= 0) playerBestTime = playerCurrentTime;
        getLap = true;
        playerCurrentTime = 0;
        return;
    }
    if (nodes.empty() || !(nodes[current_Node] == control->startPoint)) getLap = false;
}

}  // namespace game
