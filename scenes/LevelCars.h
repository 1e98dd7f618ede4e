#pragma once
// The cars of a level scene on the test track, for tests and tools: the vehicle registry, the
// first `carCount` cars of the roster in garage order ("Car0", "Car1", ...), parked side by side
// with car 0 active and the rest inactive, and the car chooser that picks the stored one when
// the scene is created. The chooser comes after the cars, so car 0 is created before the
// chooser switches it off. (The level scenes author every car inactive; see LevelScene.)
#include <string_view>
#include <vector>

#include "scenes/CarAssembler.h"
#include "scenes/TestTrack.h"

namespace game {
class ChoosePlayerCar;
class Vexa_SceneManager;
}  // namespace game

namespace scenes {

struct LevelCars {
    TestTrack track;
    game::Vexa_SceneManager* registry = nullptr;
    std::vector<AssembledCar> cars;
    game::ChoosePlayerCar* chooser = nullptr;
};

// Builds everything in one assembly of the current runtime; a bad track or car file throws a
// ContentError naming the file and the bad value, and more cars than the roster holds
// std::out_of_range. The track path is relative to the content directory.
LevelCars assembleLevelCars(int carCount, std::string_view trackFile = "tracks/test_track.json");

}  // namespace scenes
