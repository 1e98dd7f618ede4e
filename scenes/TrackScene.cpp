/*
 * Reads the content files first, then creates all the scene's objects in one assembly of the
 * current runtime. The overload that takes a car file only wraps it in a callback and hands over
 * to the one that takes callbacks, so both share one build order. That order matters: the track
 * supplies the start pose, the car callback and the respawn with their data, and the HUD needs the
 * scorer. The TrackScene that comes back collects pointers and handles to what was built.
 */
#include "scenes/TrackScene.h"

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "game/level/DriftManager.h"
#include "game/level/DriftTelemetry.h"
#include "game/level/TrackRespawn.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "scenes/ChaseCamera.h"
#include "scenes/DriftHud.h"

namespace scenes {
namespace {

constexpr float driftTime = 1;         // s a drift stays open after the slide stops
constexpr float carDropHeight = 0.5f;  // m above the road the car is set down at the start
constexpr float respawnMargin = 2;     // m beyond the barriers' far face that counts as out

}  // namespace

engine::Vector3 carStartPosition(const Track& track) {
    return track.startPosition + engine::Vector3{0, carDropHeight, 0};
}

TrackScene assembleTrackScene(std::string_view trackFile, std::string_view carFile) {
    const auto carPath = engine::contentPath(carFile);
    // The callback is not kept beyond this call, so it may hold carPath by reference.
    return assembleTrackScene(trackFile, [&carPath](const Track& track) {
        return assembleCar(carPath, carStartPosition(track), track.startRotation);
    });
}

TrackScene assembleTrackScene(std::string_view trackFile, const TrackCars& cars) {
    const auto trackPath = engine::contentPath(trackFile);
    // The car cannot drive without these; a bad one refuses the scene before anything is built.
    game::Vexa_Settings::requireInstance();
    // Runs, like the camera views read below, ahead of assemble(), so a throw here leaves no
    // half-built scene behind.
    game::Vexa_GroundMaterials::requireInstance();
    const ChaseCameraViews cameraViews = readChaseCamera();

    TrackScene scene;
    engine::Runtime::current().assemble([&] {
        scene.track = assembleTrack(trackPath);
        scene.registry = &engine::SceneObject::create("_VexaSceneManager")
                              .addComponent<game::Vexa_SceneManager>();
        auto& scorer =
            engine::SceneObject::create("DriftManager").addComponent<game::DriftManager>();
        scorer.driftTime = driftTime;
        scorer.roadDetection = true;
        scene.scorer = &scorer;
        scene.telemetry = &scorer.sceneObject().addComponent<game::DriftTelemetry>();
        scene.telemetry->scorer = scorer;

        const engine::Vector3 start = scene.track.startPosition;
        const engine::Quaternion facing = scene.track.startRotation;
        scene.car = cars(scene.track);
        // The offset is turned with the start rotation, so the camera begins 3 m above and 8 m
        // behind the start whichever way the track faces.
        assembleChaseCamera(cameraViews, start + facing * engine::Vector3{0, 3, -8}, facing);
        scene.controls = assembleMobileControls();
        assembleDriftHud(scorer);

        scene.respawn = &assembleTrackRespawn(scene.track);
    });
    return scene;
}

game::TrackRespawn& assembleTrackRespawn(const Track& track) {
    auto& respawn = engine::SceneObject::create("Respawn").addComponent<game::TrackRespawn>();
    respawn.waypoints = track.waypoints;
    // Measured from the centreline: with an outer limit of 12 m, the car counts as out beyond 14
    // m.
    respawn.maxDistanceFromPath = track.outerLimit() + respawnMargin;
    respawn.dropHeight = carDropHeight;
    return respawn;
}

}  // namespace scenes
