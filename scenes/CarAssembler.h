#pragma once
// Builds a drivable car from a car file (content/cars/*.json): a root object with the rigid
// body, its box colliders and the car controller, a centre-of-mass marker, and four wheel
// objects each holding an engine wheel and the game's wheel, plus the visual wheel models.
//
//   {
//     "name": "Drift Car",
//     "body": { "mass": 1200, "centerOfMass": [0, -0.065, 0], "drag": 0.02, "angularDrag": 0.05,
//               "colliders": [ { "size": [1.7, 0.5, 4.0], "center": [0, 0.35, 0] } ] },
//     "wheels": { "frontAxle": 1.3, "rearAxle": -1.3, "frontTrack": 0.8, "rearTrack": 0.8,
//                 "radius": 0.34, "mass": 20, "suspensionDistance": 0.25, "spring": 35000,
//                 "damper": 4500, "targetPosition": 0.5, "dampingRate": 0.25,
//                 "forceAppPointDistance": 0.1,
//                 "forwardFriction": [0.2, 1.0, 0.8, 0.75, 1.0],
//                 "sidewaysFriction": [0.25, 1.0, 0.5, 0.75, 1.0] },
//     "controller": { "_wheelTypeChoise": "RWD", "engineTorque": 1500, ... }
//   }
//
// Wheel objects sit at the wheel centres at full compression, in the car's own axes (x right,
// z forward); the axles and tracks give their places. "controller" sets designer values of the
// car controller by their field names (see carControllerFields()).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {
class Vexa_CarControllerV3;
}  // namespace game

namespace scenes {

struct AssembledCar {
    engine::SceneObject* root = nullptr;
    game::Vexa_CarControllerV3* controller = nullptr;
    engine::RigidBody* body = nullptr;
};

// Reads and checks the whole file (a ContentError names the file, the pointer and what was
// expected), then builds the car inside the running assembly, or in one of its own.
AssembledCar assembleCar(const std::filesystem::path& file, engine::Vector3 position,
                         engine::Quaternion rotation, const std::string& objectName = "PlayerCar");

// The controller fields a car file may set.
std::vector<std::string> carControllerFields();

}  // namespace scenes
