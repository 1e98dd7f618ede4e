#pragma once
// The exact-replay part of a level scene. A level that is played gets a "RunRecorder" that
// keeps the run as the level's best when it banks the most coins; a level opened with "watch
// best run" (game::watchBestRun) gets a "RunPlayback" that drives the chosen car from the kept
// file, with the car and wheels it was recorded with, and a level controller that banks nothing.
#include <memory>
#include <string>

#include "game/vehicle/replay/RunRecording.h"

namespace engine {
class TextLabel;
}

namespace game {
class ChoosePlayerCar;
class GameManager;
class RunPlayback;
class RunRecorder;
class Vexa_CarControllerV3;
}  // namespace game

namespace scenes {

class GhostCar;

// The run a level opened now plays back: its best run when the level selection asked to watch
// it (the request is used up) and a file this build can replay is kept; else nothing (a file that
// cannot be replayed is logged as an error naming it and why, and the level is played instead).
std::shared_ptr<const game::RunRecording> watchedRun(int level);

struct LevelReplay {
    game::RunRecorder* recorder = nullptr;  // while played
    GhostCar* ghost = nullptr;              // while played, when a best run is kept
    game::RunPlayback* playback = nullptr;  // while watched
};

// Call inside the level's assembly, after the chooser, the controller and the car it drives.
// With a `watched` run the chooser takes its car and wheels and the controller banks nothing;
// without one the level's best run, when one is kept, drives beside the player as a ghost (a
// kept file that cannot be replayed is logged as a warning and no ghost drives). `status`, when
// given, tells the player that the run is watched and how its playback ended.
// `carIndex` is the roster index of `car`.
LevelReplay assembleLevelReplay(int level, game::Vexa_CarControllerV3& car, int carIndex,
                                game::ChoosePlayerCar& chooser, game::GameManager& manager,
                                std::shared_ptr<const game::RunRecording> watched,
                                const std::string& trackFile, engine::TextLabel* status = nullptr);

}  // namespace scenes
