#pragma once
// A level scene of the scene list ("Level1" … "Level7"), assembled from its track file
// (content/tracks/level<k>.json) in an order that lets every lookup at creation succeed:
//
//   the track scene     the track, the registry "_VexaSceneManager", the scorer "DriftManager"
//                       (road detection on), the cars below, the chase camera, the driving
//                       controls, the drift display and the "Respawn" that puts a car that left
//                       the world back on the road
//   "Cars0" … "Cars10"  the roster in garage order, all authored inactive at the start, each
//                       with its waypoint follower (AIVehicle) and its nose "FrontPoint"; then
//                       "ChoosePlayerCar", which activates the stored one when the scene is
//                       created, "ControlsAssigning" and "WheelsChange"
//   the track's parts   the finish line's LapsComplete (TotalLaps from the track file), the
//                       checkpoints' CheckPointSystem, the waypoints as an AIPath of AINodes
//                       walked as the editor walks them, and "AIControl"
//   the key hint        shown while the car is driven from the keyboard
//   the level run       "AdCallBacks", the level's panels, "GameManager", "Timer" (LevelTime
//                       from the track file), "Tutorial" and "Start_Counting" (see LevelRun)
//   "PlayerCarReady"    its start-of-level event fits the chosen wheels
//                       (ChoosePlayerCar.WheelChange) once the chosen car has registered
//   the replay part     "RunRecorder", or "RunPlayback" when the best run is watched
//                       (see LevelReplay)
//
// The scorer comes before the controller and the countdown, the facade before the controller.
#include <string>
#include <vector>

#include "scenes/CarAssembler.h"
#include "scenes/LevelReplay.h"
#include "scenes/LevelRun.h"
#include "scenes/TrackScene.h"

namespace game {
class AIControl;
class ChoosePlayerCar;
class LapsComplete;
class PlayerCarReady;
}  // namespace game

namespace scenes {

struct LevelScene {
    TrackScene trackScene;           // its car is the one the chooser activates
    std::vector<AssembledCar> cars;  // the roster, in garage order
    game::ChoosePlayerCar* chooser = nullptr;
    game::LapsComplete* laps = nullptr;
    game::AIControl* waypoints = nullptr;
    LevelRun run;
    game::PlayerCarReady* ready = nullptr;
    int carIndex = 0;  // the roster index of the car driven
    LevelReplay replay;
};

// The track file of level `level` (1 … levelCount of the scene list), relative to the content
// directory; any other number throws std::out_of_range.
std::string levelTrackFile(int level);

// Builds level `level` (1 … 7) in the current runtime, as one assembly. A bad track, car or
// panel file is a ContentError and builds nothing; a level number outside 1 … 7 throws
// std::out_of_range.
LevelScene assembleLevelScene(int level);

}  // namespace scenes
