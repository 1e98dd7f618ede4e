/*
 * Each frame it picks the car, moves lastPassed forward along the waypoints, and then tests
 * whether the car has left the road. That order matters: the distance is measured only around
 * lastPassed, so an outdated index would make a car on the road look far away. Respawn uses the
 * same index to choose where to set the car down.
 */
#include "game/level/TrackRespawn.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {
namespace {

using engine::Vector3;

// Distance from p to the segment ab, on the ground.
float distanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    // The points are copies, so flattening them leaves the caller's values alone.
    p.y = a.y = b.y = 0;
    const Vector3 ab = b - a;
    const float length2 = Vector3::dot(ab, ab);
    // The clamp keeps the nearest point on the segment. For a at (0, 0), b at (10, 0) and p at
    // (13, 4), t falls from 1.3 to 1 and the distance is 5. If a and b coincide, t is 0, which
    // avoids dividing by zero.
    const float t = length2 > 0 ? std::clamp(Vector3::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0;
    return Vector3::distance(p, a + ab * t);
}

}  // namespace

Vexa_CarControllerV3* TrackRespawn::watched() const {
    if (car) return car.tryGet();
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    return registry ? registry->activePlayerVehicle.tryGet() : nullptr;
}

bool TrackRespawn::hasPassed(std::size_t index, Vector3 position) const {
    const engine::Transform& node = waypoints[index]->transform();
    // The plane through a waypoint has no end, so a car elsewhere on the circuit could also be
    // beyond it; the distance limit rules that out.
    return Vector3::dot(position - node.position(), node.forward()) >= 0 &&
           Vector3::distance(position, node.position()) < maxDistanceFromPath;
}

// From the stretch around the last waypoint passed: the chain comes near itself only where
// the barriers keep the parts apart, so the nearest stretch is the car's own.
float TrackRespawn::distanceFromPath(Vector3 position) const {
    const std::size_t n = count();
    const std::size_t at = lastPassed < 0 ? n - 1 : static_cast<std::size_t>(lastPassed);
    float nearest = std::numeric_limits<float>::infinity();
    // Covers the stretches before, after and one further on. Starting at n - 1 instead of -1 keeps
    // the unsigned index from wrapping: with 10 waypoints and at = 0 it takes 9 to 0, 0 to 1 and 1
    // to 2.
    for (std::size_t k = n - 1; k <= n + 1; ++k) {
        const Vector3 a = waypoints[(at + k) % n]->transform().position();
        const Vector3 b = waypoints[(at + k + 1) % n]->transform().position();
        nearest = std::min(nearest, distanceToSegment(position, a, b));
    }
    return nearest;
}

int TrackRespawn::nearestPassed(Vector3 position) const {
    int nearest = -1;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < count(); ++k) {
        const float distance = Vector3::distance(position, waypoints[k]->transform().position());
        if (distance < nearestDistance && hasPassed(k, position)) {
            nearest = static_cast<int>(k);
            nearestDistance = distance;
        }
    }
    return nearest;
}

void TrackRespawn::onUpdate() {
    Vexa_CarControllerV3* target = watched();
    // A stretch needs two waypoints, and the remainder below needs a count above zero.
    if (!target || count() < 2) return;
    const Vector3 position = target->transform().position();
    const Vexa_Recorder* replay = Vexa_SceneManager::Instance()->recorder.tryGet();
    if (replay && replay->mode == Vexa_Recorder::Mode::Play) {
        // A replay can move the car anywhere along the track, so the index is searched for afresh
        // instead of being advanced in order.
        lastPassed = nearestPassed(position);
        return;
    }
    // At most a few waypoints a frame, however long the frame.
    for (int step = 0; step < 4; ++step) {
        // From -1 this gives 0, and from the last waypoint it wraps to 0 for the next lap.
        const std::size_t next = static_cast<std::size_t>(lastPassed + 1) % count();
        // Stopping at the first waypoint not yet passed means none can be skipped.
        if (!hasPassed(next, position)) break;
        lastPassed = static_cast<int>(next);
    }
    if (position.y < floorHeight || distanceFromPath(position) > maxDistanceFromPath)
        Respawn(*target);
}

void TrackRespawn::Respawn(Vexa_CarControllerV3& target) {
    if (count() == 0) return;
    const std::size_t at = lastPassed < 0 ? count() - 1 : static_cast<std::size_t>(lastPassed);
    const engine::Transform& node = waypoints[at]->transform();
    const Vector3 position = node.position() + Vector3{0, dropHeight, 0};
    if (engine::RigidBody* body = target.rigid.tryGet()) {
        body->teleport(position, node.rotation());
        // Without clearing both velocities the car would keep the motion it had when it left the
        // road.
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
    } else {
        target.transform().setPositionAndRotation(position, node.rotation());
    }
    ++respawns;
    engine::Log::debug("Put " + target.sceneObject().name() + " back on the road at waypoint " +
                       waypoints[at]->name());
}

}  // namespace game
