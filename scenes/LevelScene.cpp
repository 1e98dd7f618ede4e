#include "scenes/LevelScene.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/ProgressStore.h"
#include "game/level/AIControl.h"
#include "game/level/AINode.h"
#include "game/level/AIPath.h"
#include "game/level/AIVehicle.h"
#include "game/level/CheckPointSystem.h"
#include "game/level/ChoosePlayerCar.h"
#include "game/level/ControlsAssigning.h"
#include "game/level/LapsComplete.h"
#include "game/level/PlayerCarReady.h"
#include "game/level/WheelsChange.h"
#include "game/progress/ProgressKeys.h"
#include "scenes/BuildScenes.h"
#include "scenes/KeyHint.h"
#include "scenes/LevelReplay.h"

namespace scenes {
namespace {

using engine::SceneObject;

// The nose of the car's body, which its waypoint follower measures from.
SceneObject& addFrontPoint(const AssembledCar& car) {
    const engine::Bounds body =
        car.bodyRenderer->sceneObject().getComponent<engine::MeshFilter>()->mesh()->bounds();
    SceneObject& front = SceneObject::create("FrontPoint");
    front.transform().setParent(&car.root->transform(), false);
    front.transform().setLocalPosition({0, body.center.y, body.max().z});
    return front;
}

// The roster at the start, all inactive, then the chooser that activates one of them when the
// scene is created, and the control-scheme and wheel choices. Returns the car it will activate.
AssembledCar assembleCars(const Track& track, LevelScene& scene, std::optional<int> watchedCar) {
    const engine::Vector3 start = carStartPosition(track);
    for (int index = 0; index < rosterSize; ++index) {
        AssembledCar car =
            assembleRosterCar(index, start, track.startRotation, "Cars" + std::to_string(index));
        car.root->setActive(false);
        auto& follower = car.root->addComponent<game::AIVehicle>();
        follower.frontPoint = addFrontPoint(car);
        follower.nextNodeDistance = track.description.nextNodeDistance;
        follower.nodes = track.waypoints;
        scene.cars.push_back(car);
    }
    auto& chooser = SceneObject::create("ChoosePlayerCar").addComponent<game::ChoosePlayerCar>();
    for (const AssembledCar& car : scene.cars) chooser.Cars.emplace_back(car.root);
    scene.chooser = &chooser;
    SceneObject::create("ControlsAssigning").addComponent<game::ControlsAssigning>();
    SceneObject::create("WheelsChange").addComponent<game::WheelsChange>();

    // The chooser warns about a stored index outside the roster when it wraps it.
    const int stored =
        watchedCar ? *watchedCar : engine::ProgressStore::current().getInt(game::keys::CurrentCar);
    scene.carIndex = engine::math::wrapIndex(stored, rosterSize);
    return scene.cars[static_cast<std::size_t>(scene.carIndex)];
}

// What the level adds to the track's plain objects: the lap counter, the checkpoints and the
// waypoint path with its hand-over to the chosen car.
void addTrackParts(const Track& track, LevelScene& scene) {
    scene.laps = &track.finishLine->addComponent<game::LapsComplete>();
    scene.laps->TotalLaps = track.description.TotalLaps;
    for (const auto& checkpoint : track.checkpoints)
        checkpoint->addComponent<game::CheckPointSystem>();

    for (const auto& waypoint : track.waypoints) waypoint->addComponent<game::AINode>();
    // The waypoints already carry their numbers, so one walk links them all.
    track.path->addComponent<game::AIPath>().editorWalk();
    auto& control = SceneObject::create("AIControl").addComponent<game::AIControl>();
    control.firstAINode = track.waypoints.front();
    control.startPoint = track.waypoints.back();  // the waypoint at the start
    scene.waypoints = &control;
}

// Fits the chosen wheels once the chosen car is the registry's player car: WheelChange fits to
// that car, which registers only at the end of its first frame.
game::PlayerCarReady& bindWheelChange(game::ChoosePlayerCar& chooser) {
    auto& ready = SceneObject::create("PlayerCarReady").addComponent<game::PlayerCarReady>();
    const engine::Ref<game::ChoosePlayerCar> target = chooser;
    ready.OnPlayerCarReady.addCall([target] { target->WheelChange(); },
                                   "ChoosePlayerCar.ChoosePlayerCar.WheelChange()");
    return ready;
}

}  // namespace

std::string levelTrackFile(int level) {
    if (level < 1 || level > levelCount)
        throw std::out_of_range("there is no level " + std::to_string(level) + " (levels 1 to " +
                                std::to_string(levelCount) + ")");
    return "tracks/level" + std::to_string(level) + ".json";
}

LevelScene assembleLevelScene(int level) {
    const std::string trackFile = levelTrackFile(level);
    LevelScene scene;
    std::shared_ptr<const game::RunRecording> watched = watchedRun(level);
    const std::optional<int> watchedCar = watched ? std::optional<int>(watched->car) : std::nullopt;
    engine::Runtime::current().assemble([&] {
        scene.trackScene = assembleTrackScene(
            trackFile, [&](const Track& track) { return assembleCars(track, scene, watchedCar); });
        const Track& track = scene.trackScene.track;
        addTrackParts(track, scene);
        assembleKeyHint();

        LevelRunSettings settings;
        settings.controls = scene.trackScene.controls.fade;
        settings.laps = scene.laps;
        settings.telemetry = scene.trackScene.telemetry;
        settings.levelTime = static_cast<int>(std::lround(track.description.LevelTime));
        scene.run = assembleLevelRun(settings);
        scene.ready = &bindWheelChange(*scene.chooser);
        scene.replay = assembleLevelReplay(level, *scene.trackScene.car.controller, scene.carIndex,
                                           *scene.chooser, *scene.run.manager, std::move(watched),
                                           trackFile, scene.run.replayStatus);
    });
    return scene;
}

}  // namespace scenes
