#pragma once
// Builds a drivable car from a car file (content/cars/*.json): a root object with the rigid
// body, its box colliders and the car controller, a centre-of-mass marker, and four wheel
// objects each holding an engine wheel and the game's wheel, plus the visual wheel models.
//
//   {
//     "name": "car00", "displayName": "Redline",
//     "properties": { "topSpeed": 130.0, "acceleration": 7.78, "grip": 1.6, "drift": 15.6 },
//     "paint": { "body": "#d42020", "glass": "#1b2530" },
//     "shape": { "length": 4.25, "width": 1.78, "height": 1.3, "rideHeight": 0.14,
//                "bonnet": 0.32, "cabin": 0.42, "waist": 0.5, "spoiler": 0.06 },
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
//
// "displayName" and "properties" are what the garage shows; the properties are figures measured
// from the physics (the roster test measures them again; docs/cars.md says how): top speed on a
// long straight, the time from rest to 100 km/h, the lateral acceleration held at 60 km/h before
// the rear lets go, and the mean body angle of the test drift. "paint" gives the car's own colours, which its body and
// glass materials take when the car is first built in a process (see CarMaterials). "shape" is
// the look of the body (ProceduralMeshes::carBody): its outline above the ground where the car
// rests, the bonnet and cabin shares of its length (the boot takes the rest), the waist as a share
// of the sill-to-roof height; the colliders stay as authored.
//
// Every number has a unit and a range; a value outside it refuses the file with its pointer
// (positions and offsets are in the car's axes, at most 20 m from its origin):
//   body   mass                  kg            > 0 and <= 100000
//          centerOfMass          m             each within ±20 (default [0, 0, 0])
//          drag, angularDrag     1/s           0 to 100 (defaults 0, 0.05)
//          colliders[].size      m             each > 0 and <= 50; at least one collider
//          colliders[].center    m             each within ±20
//   wheels frontAxle, rearAxle   m (z)         within ±20, rearAxle behind frontAxle
//          frontTrack, rearTrack m (|x|)       > 0 and <= 10
//          radius                m             > 0 and <= 5
//          mass                  kg            > 0 and <= 10000
//          suspensionDistance    m             0 to 5
//          spring                N/m           0 to 1e7
//          damper                N·s/m         0 to 1e6
//          targetPosition        of the travel 0 to 1
//          dampingRate           N·m·s/rad     > 0 and <= 1000
//          forceAppPointDistance m             0 to 5
//          forwardFriction, sidewaysFriction   [extremumSlip (> 0 and <= 100), extremumValue,
//                                asymptoteSlip, asymptoteValue, stiffness (each 0 to 100)]
//   controller engineTorque, brakeTorque  N·m 0 to 100000
//          biasedWheelTorque     %             0 to 100
//          minEngineRPM          rpm           0 to 30000
//          maxEngineRPM          rpm           > 0 and <= 30000
//          engineInertia         ×100 rpm/step > 0 and <= 100
//          steerAngle, highspeedsteerAngle  degrees  0 to 90
//          highspeedsteerAngleAtspeed, maxspeed  km/h  > 0 and <= 1000
//          antiRollFrontHorizontal, antiRollRearHorizontal, antiRollVertical
//                                N per unit of travel  0 to 1e6
//          totalGears            gears         whole, 2 to 12
//          gearShiftingDelay     s             0 to 5
//          gearShiftingThreshold of the speed range  > 0 and <= 1
//          clutchInertia         0..1 engaged  0 to 1
//          steerHelperLinearVelStrength, steerHelperAngularVelStrength   0 to 1
//          ABSThreshold, ESPThreshold  (slip), TCSStrength, ESPStrength, tractionHelperStrength,
//          counterSteeringFactor (gains)       0 to 10
//          the flags (useRevLimiter, ABS, TCS, ESP, ...) true or false; _wheelTypeChoise one
//          of "FWD", "RWD", "AWD", "BIASED"
//   properties topSpeed          km/h          > 0 and <= 1000
//          acceleration          s (0–100 km/h) > 0 and <= 1000
//          grip                  g             0 to 10
//          drift                 degrees       0 to 90
//   paint  body, glass           colours ("#rrggbb", "#rrggbbaa" or 3 or 4 numbers 0 to 1)
//   shape  length                m             > 0 and <= 20
//          width                 m             > 0 and <= 10
//          height                m (roof above the ground)   > rideHeight and <= 10
//          rideHeight            m (sill above the ground)   0 to 2
//          centerZ               m             within ±20 (default 0)
//          bonnet, cabin         of the length > 0, together at most 1
//          waist                 of the height > 0 and < 1 (default 0.5)
//          roofWidth             of the width  > 0 and <= 1 (default 0.8)
//          noseDrop, tailDrop    of the waist  0 to 1 (defaults 0.3, 0.1)
//          screenRake, rearRake  of the cabin  0 to 1, together below 1 (defaults 0.3, 0.3)
//          spoiler               m             0 to 1 (default 0)
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class MeshRenderer;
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
    engine::MeshRenderer* bodyRenderer = nullptr;   // the paint (the garage's renderColr)
    engine::MeshRenderer* glassRenderer = nullptr;  // the windows (the garage's glassColor)
};

// What the garage shows of a car.
struct CarProperties {
    float topSpeed = 0;      // km/h
    float acceleration = 0;  // s from rest to 100 km/h
    float grip = 0;          // g
    float drift = 0;         // degrees
};

struct CarSummary {
    std::string displayName;
    engine::Color color;  // the car's own paint (orignalColor)
    engine::Color glass;  // its own window tint
    CarProperties properties;
};

// The roster: the garage's cars and the level's car list, in garage order.
inline constexpr int rosterSize = 11;

// The file of roster car `index` (0 … rosterSize − 1) relative to the content directory,
// "cars/car00.json" …; any other index throws std::out_of_range (callers wrap stored indexes
// first, as the garage and the level's car chooser do).
std::string carFile(int index);

// Reads and checks the whole file (a ContentError names the file, the pointer and what was
// expected) and makes sure the vehicle settings and the ground materials are loaded (their
// ContentError otherwise), then builds the car inside the running assembly, or in one of its
// own. A refusal builds nothing.
AssembledCar assembleCar(const std::filesystem::path& file, engine::Vector3 position,
                         engine::Quaternion rotation, const std::string& objectName = "PlayerCar");

// Builds roster car `index` (see carFile).
AssembledCar assembleRosterCar(int index, engine::Vector3 position, engine::Quaternion rotation,
                               const std::string& objectName = "PlayerCar");

// Reads and checks the whole car file (a ContentError when it is bad) for what the garage shows.
CarSummary readCarSummary(const std::filesystem::path& file);

// The controller fields a car file may set.
std::vector<std::string> carControllerFields();

}  // namespace scenes
