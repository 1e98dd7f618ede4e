/*
 * Turns the camera file into a plain set of switches and numbers, then copies them onto a newly
 * built camera rig. Reading and building are separate calls, so a caller can refuse a bad file
 * before it has built anything, as the drift pad does. The reader touches no scene, and the
 * builder does no range checks of its own.
 */
#include "scenes/ChaseCamera.h"

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"
#include "game/vehicle/camera/Vexa_Camera.h"
#include "game/vehicle/camera/Vexa_CameraRig.h"

namespace scenes {

using engine::NumberRange;

ChaseCameraViews readChaseCamera(std::string_view cameraFile) {
    const engine::ContentNode root =
        engine::ContentDocument::load(engine::contentPath(cameraFile)).root();
    // A key outside the list refuses the file, so a misspelt view is reported and not silently
    // left off.
    root.allowOnly({"views", "top"});
    ChaseCameraViews read;
    if (const auto views = root.optionalMember("views")) {
        views->allowOnly({"hood", "wheel", "fixed", "cinematic", "top"});
        read.hood = views->boolean("hood", false);
        read.wheel = views->boolean("wheel", false);
        read.fixed = views->boolean("fixed", false);
        read.cinematic = views->boolean("cinematic", false);
        read.top = views->boolean("top", false);
    }
    if (const auto top = root.optionalMember("top")) {
        top->allowOnly({"height", "fieldOfView"});
        // The struct's initialisers double as the defaults: without a height 30 stays, 500 is
        // accepted and 0 is refused.
        read.topHeight = static_cast<float>(
            top->number("height", read.topHeight, NumberRange::aboveUpTo(0, 500)));
        read.topFieldOfView = static_cast<float>(
            top->number("fieldOfView", read.topFieldOfView, NumberRange::between(1, 179)));
    }
    return read;
}

game::Vexa_Camera& assembleChaseCamera(const ChaseCameraViews& views, engine::Vector3 position,
                                       engine::Quaternion rotation) {
    game::Vexa_Camera& camera = game::assembleVexaCameraRig(position, rotation);
    camera.useHoodCameraMode = views.hood;
    camera.useWheelCameraMode = views.wheel;
    camera.useFixedCameraMode = views.fixed;
    camera.useCinematicCameraMode = views.cinematic;
    camera.useTopCameraMode = views.top;
    camera.TOPHeight = views.topHeight;
    camera.TOPFieldOfView = views.topFieldOfView;
    return camera;
}

}  // namespace scenes
