#pragma once
// The start scene's showroom: a round room with a turntable in the middle, the roster's cars on
// it (all inactive: the garage shows one at a time), the paint booth that lights up while the
// player customises, and the orbit camera tagged "MainCamera" that circles the turntable.
//
//   "Showroom"            the room, the turntable and "ShowroomFocus" (the point orbited)
//   "Cars0" … "CarsN"     car i of the roster, built from its car file as the levels build it
//                         and drawn with its roster materials; parked (kinematic, its controller,
//                         sounds and wheel components off) with its wheels on the turntable
//   "garagecuztomize"     the paint booth's light frame, inactive
//   "ShowroomCamera"      Camera and Vexa_CameraOrbit
#include <vector>

#include "scenes/GarageContent.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace game {
class Vexa_CameraOrbit;
}

namespace scenes {

struct ShowroomCar {
    engine::SceneObject* root = nullptr;
    engine::MeshRenderer* body = nullptr;   // the paint
    engine::MeshRenderer* glass = nullptr;  // the windows
};

struct Showroom {
    std::vector<ShowroomCar> cars;  // by roster index
    engine::SceneObject* paintBooth = nullptr;
    game::Vexa_CameraOrbit* orbit = nullptr;
};

// Builds in the current runtime, as one assembly. A refused car file throws its ContentError
// and builds nothing.
Showroom assembleShowroom(const GarageContent& garage);

}  // namespace scenes
