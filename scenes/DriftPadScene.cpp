/*
 * Builds the drift pad in two stages. The first reads the scene and camera files and asks for the
 * shared vehicle settings, so that their errors surface before any object exists. The second
 * creates everything inside one assemble call, in order of need: the track gives the spawn pose,
 * the registry precedes the car and camera, and the scorer precedes the HUD that is wired into it.
 */
#include "scenes/DriftPadScene.h"

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "game/level/DriftManager.h"
#include "game/level/DriftTelemetry.h"
#include "game/progress/ExitDemo.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "scenes/ChaseCamera.h"
#include "scenes/DriftHud.h"
#include "scenes/KeyHint.h"
#include "scenes/MobileControls.h"

namespace scenes {

using engine::SceneObject;

DriftPad assembleDriftPad(std::string_view sceneFile, std::string_view carOverride) {
    const engine::ContentNode root =
        engine::ContentDocument::load(engine::contentPath(sceneFile)).root();
    root.allowOnly({"track", "car", "scorer"});
    const auto trackFile = engine::contentPath(root.string("track"));
    // With an override the scene file's own "car" is not even read, so it may then be absent.
    const auto carFile =
        engine::contentPath(carOverride.empty() ? root.string("car") : std::string(carOverride));
    // These values hold when the whole "scorer" section is left out; the defaults inside the
    // section repeat them and should change together with them.
    float driftTime = 1;
    bool roadDetection = false;
    if (const auto scorer = root.optionalMember("scorer")) {
        scorer->allowOnly({"driftTime", "roadDetection"});
        driftTime = static_cast<float>(
            scorer->number("driftTime", 1.0, engine::NumberRange::between(0, 60)));
        roadDetection = scorer->boolean("roadDetection", false);
    }

    // The car cannot drive without these; a bad one refuses the pad before anything is built.
    game::Vexa_Settings::requireInstance();
    // The returned references are dropped: the calls are made here only for the error they may
    // throw.
    game::Vexa_GroundMaterials::requireInstance();
    const ChaseCameraViews cameraViews = readChaseCamera();

    DriftPad pad;
    engine::Runtime::current().assemble([&] {
        pad.track = assembleTestTrack(trackFile);
        pad.registry =
            &SceneObject::create("_VexaSceneManager").addComponent<game::Vexa_SceneManager>();

        SceneObject& scorerObject = SceneObject::create("DriftManager");
        game::DriftManager& scorer = scorerObject.addComponent<game::DriftManager>();
        scorer.driftTime = driftTime;
        scorer.roadDetection = roadDetection;
        pad.scorer = &scorer;
        pad.telemetry = &scorerObject.addComponent<game::DriftTelemetry>();
        pad.telemetry->scorer = scorer;

        // The car starts half a metre above the spawn point, so a spawn at height 0 puts it at
        // 0.5. The offset is along world axes and needs no turning by the spawn rotation.
        pad.car = assembleCar(carFile, pad.track.spawnPosition + engine::Vector3{0, 0.5f, 0},
                              pad.track.spawnRotation);
        // The chase camera announces itself to the registry, which points it at the car.
        assembleChaseCamera(cameraViews, pad.track.spawnPosition + engine::Vector3{0, 3, -8},
                            pad.track.spawnRotation);
        // The controls are kept in the result for the caller, while the key hint and the HUD live
        // on in the scene alone.
        pad.controls = assembleMobileControls();
        assembleKeyHint();
        assembleDriftHud(scorer);
        // The play command opens the pad until the menu exists: the back key quits here too.
        SceneObject::create("ExitDemo").addComponent<game::ExitDemo>();
    });
    return pad;
}

}  // namespace scenes
