#pragma once
// The player camera as scenes place it: the chase camera rig (game::assembleVexaCameraRig) with
// the views its camera file switches on (content/cameras/chase_camera.json):
//
//   { "views": { "hood": true, "wheel": false, "fixed": false, "cinematic": false, "top": true },
//     "top": { "height": 18, "fieldOfView": 60 } }
//
// A view left out is off. The views cycle in the order above after the chase view; the hood and
// wheel views also need their place on the car (the car assembler gives every car a hood view),
// the fixed and cinematic views one in the scene. top.height is metres above the car (> 0, at
// most 500, default 30); top.fieldOfView degrees (1 to 179, default 60).
#include <string_view>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace game {
class Vexa_Camera;
}

namespace scenes {

inline constexpr std::string_view chaseCameraFile = "cameras/chase_camera.json";

struct ChaseCameraViews {
    bool hood = false;
    bool wheel = false;
    bool fixed = false;
    bool cinematic = false;
    bool top = false;
    float topHeight = 30;       // m above the car
    float topFieldOfView = 60;  // degrees
};

// Reads the camera file; a bad one is a ContentError that names the value.
ChaseCameraViews readChaseCamera(std::string_view cameraFile = chaseCameraFile);
// Builds the rig with those views in the current runtime.
game::Vexa_Camera& assembleChaseCamera(const ChaseCameraViews& views, engine::Vector3 position,
                                       engine::Quaternion rotation);

}  // namespace scenes
