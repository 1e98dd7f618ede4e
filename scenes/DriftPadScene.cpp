#include "scenes/DriftPadScene.h"

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "game/level/DriftManager.h"
#include "game/progress/ExitDemo.h"
#include "game/vehicle/camera/Vexa_CameraRig.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/MobileControls.h"

namespace scenes {
namespace {

using engine::SceneObject;

engine::TextLabel& label(const char* name, engine::Transform& parent) {
    SceneObject& o = SceneObject::create(name);
    o.transform().setParent(&parent, false);
    return o.addComponent<engine::TextLabel>();
}

}  // namespace

DriftPad assembleDriftPad(std::string_view sceneFile) {
    const engine::ContentNode root =
        engine::ContentDocument::load(engine::contentPath(sceneFile)).root();
    root.allowOnly({"track", "car", "scorer"});
    const auto trackFile = engine::contentPath(root.string("track"));
    const auto carFile = engine::contentPath(root.string("car"));
    float driftTime = 1;
    bool roadDetection = false;
    if (const auto scorer = root.optionalMember("scorer")) {
        scorer->allowOnly({"driftTime", "roadDetection"});
        driftTime =
            static_cast<float>(scorer->number("driftTime", 1.0, engine::NumberRange::atLeast(0)));
        roadDetection = scorer->boolean("roadDetection", false);
    }

    DriftPad pad;
    engine::Runtime::current().assemble([&] {
        pad.track = assembleTestTrack(trackFile);
        pad.registry =
            &SceneObject::create("_VexaSceneManager").addComponent<game::Vexa_SceneManager>();

        SceneObject& scorerObject = SceneObject::create("DriftManager");
        game::DriftManager& scorer = scorerObject.addComponent<game::DriftManager>();
        scorer.driftTime = driftTime;
        scorer.roadDetection = roadDetection;
        // The drift display group holds the open drift's points and the multiplier.
        SceneObject& menu = SceneObject::create("DriftScoreMenu");
        menu.transform().setParent(&scorerObject.transform(), false);
        menu.setActive(false);
        scorer.driftScoreMenu = menu;
        scorer.driftScoreText = label("DriftScoreText", menu.transform());
        scorer.driftFactorText = label("DriftFactorText", menu.transform());
        scorer.totalDriftScoreText = label("TotalDriftScoreText", scorerObject.transform());
        pad.scorer = &scorer;

        pad.car = assembleCar(carFile, pad.track.spawnPosition + engine::Vector3{0, 0.5f, 0},
                              pad.track.spawnRotation);
        // The chase camera announces itself to the registry, which points it at the car.
        game::assembleVexaCameraRig(pad.track.spawnPosition + engine::Vector3{0, 3, -8}, pad.track.spawnRotation);
        assembleMobileControls();
        // The play command opens the pad until the menu exists: the back key quits here too.
        SceneObject::create("ExitDemo").addComponent<game::ExitDemo>();
    });
    return pad;
}

}  // namespace scenes
