/*
 * Cars and chase cameras reach the registry through static events: onCreate subscribes, each
 * handler updates the shared refs, and onDisable drops the subscriptions. Whichever of the player
 * car and the chase camera arrives second completes the pairing, since registering a player and
 * announcing a camera both set the camera's target. onUpdate polls the keys for recording,
 * playback and slow motion, then copies the current camera and the recorder's mode into fields. It
 * uses the recorder unchecked, so onCreate must have run first.
 */
#include "game/vehicle/settings/Vexa_SceneManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/vehicle/camera/Vexa_Camera.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

engine::Ref<Vexa_SceneManager> Vexa_SceneManager::instance;

Vexa_SceneManager* Vexa_SceneManager::Instance() {
    // The search below runs only while nothing is published; its result is stored, so later calls
    // return here.
    if (instance) return &instance.get();
    instance = engine::Runtime::current().findObjectOfType<Vexa_SceneManager>();
    if (!instance)
        instance =
            engine::SceneObject::create("_VexaSceneManager").addComponent<Vexa_SceneManager>();
    return &instance.get();
}

void Vexa_SceneManager::onCreate() {
    subscribe();
    // A chase camera enabled before the registry existed announced itself to nobody.
    for (Vexa_Camera* camera : engine::Runtime::current().findObjectsOfType<Vexa_Camera>()) {
        if (camera->activeAndEnabled()) activePlayerCamera = camera;
    }
    // Taken once, so releasing the slow-motion key restores the scale in force at creation, not
    // one set later.
    orgTimeScale = engine::Time::timeScale();
    // A recorder already on the object is kept, together with whatever it is set up with.
    recorder = getComponent<Vexa_Recorder>();
    if (!recorder) recorder = sceneObject().addComponent<Vexa_Recorder>();
}

void Vexa_SceneManager::onDisable() {
    unsubscribe();
}

void Vexa_SceneManager::subscribe() {
    cameraToken_ = Vexa_Camera::OnVexaCameraSpawned.subscribe(
        *this, [this](engine::SceneObject* camera) { VexaCamera_OnVexaCameraSpawned(camera); });
    spawnedToken_ = Vexa_CarControllerV3::OnVexaPlayerSpawned.subscribe(
        *this, [this](Vexa_CarControllerV3* car) { VexaCarControllerV3_OnVexaSpawned(car); });
    destroyedToken_ = Vexa_CarControllerV3::OnVexaPlayerDestroyed.subscribe(
        *this, [this](Vexa_CarControllerV3* car) { VexaCarControllerV3_OnVexaDestroyed(car); });
}

void Vexa_SceneManager::unsubscribe() {
    Vexa_Camera::OnVexaCameraSpawned.unsubscribe(cameraToken_);
    Vexa_CarControllerV3::OnVexaPlayerSpawned.unsubscribe(spawnedToken_);
    Vexa_CarControllerV3::OnVexaPlayerDestroyed.unsubscribe(destroyedToken_);
}

void Vexa_SceneManager::VexaCarControllerV3_OnVexaSpawned(Vexa_CarControllerV3* car) {
    const engine::Ref<Vexa_CarControllerV3> announced(car);
    // A car that announces itself again is not listed twice.
    if (std::find(allVehicles.begin(), allVehicles.end(), announced) == allVehicles.end())
        allVehicles.push_back(announced);
    // This runs for each announcement, not just the first: while the flag is set, the latest car
    // takes over as player.
    if (registerFirstVehicleAsPlayer) RegisterPlayer(*car);
}

void Vexa_SceneManager::VexaCarControllerV3_OnVexaDestroyed(Vexa_CarControllerV3* car) {
    const engine::Ref<Vexa_CarControllerV3> gone(car);
    allVehicles.erase(std::remove(allVehicles.begin(), allVehicles.end(), gone), allVehicles.end());
}

void Vexa_SceneManager::VexaCamera_OnVexaCameraSpawned(engine::SceneObject* camera) {
    activePlayerCamera = camera->getComponent<Vexa_Camera>();
    // A camera enabled after the player car registered would otherwise wait for the next car.
    if (activePlayerCamera && activePlayerVehicle)
        activePlayerCamera->SetTarget(activePlayerVehicle->sceneObject());
}

void Vexa_SceneManager::pointCamera(Vexa_CarControllerV3& vehicle) {
    if (activePlayerCamera) activePlayerCamera->SetTarget(vehicle.sceneObject());
}

void Vexa_SceneManager::RegisterPlayer(Vexa_CarControllerV3& vehicle) {
    activePlayerVehicle = &vehicle;
    pointCamera(vehicle);
}

void Vexa_SceneManager::RegisterPlayer(Vexa_CarControllerV3& vehicle, bool isControllable) {
    activePlayerVehicle = &vehicle;
    vehicle.canControl = isControllable;
    pointCamera(vehicle);
}

void Vexa_SceneManager::RegisterPlayer(Vexa_CarControllerV3& vehicle, bool isControllable,
                                       bool engineState) {
    activePlayerVehicle = &vehicle;
    vehicle.canControl = isControllable;
    vehicle.SetEngine(engineState);
    pointCamera(vehicle);
}

void Vexa_SceneManager::DeRegisterPlayer() {
    // With no player the camera is left alone, so a target set by other means survives.
    if (!activePlayerVehicle) return;
    // Control is taken away before the reset, because this ref is the only way to the car here.
    activePlayerVehicle->canControl = false;
    activePlayerVehicle.reset();
    if (activePlayerCamera) activePlayerCamera->RemoveTarget();
}

void Vexa_SceneManager::onUpdate() {
    using engine::Input;
    // Without settings the keys do nothing, but the two copies at the end are still refreshed.
    if (Vexa_Settings* settings = Vexa_Settings::Instance()) {
        if (Input::getKeyDown(settings->recordKB)) recorder->Record();
        if (Input::getKeyDown(settings->playbackKB)) recorder->Play();
        // Set again on each update while the key is held, so another change of the scale does not
        // last until release.
        if (Input::getKey(settings->slowMotionKB)) engine::Time::setTimeScale(0.2f);
        if (Input::getKeyUp(settings->slowMotionKB)) engine::Time::setTimeScale(orgTimeScale);
    }
    activeMainCamera = engine::Camera::current();
    recordMode = recorder->mode;
}

}  // namespace game
